/*
 * Walks the packed lexicon table and mends a few known words in it. An id's index word leads
 * either to text bytes or to a list of further ids, and text_leaves flattens that tree into leaves
 * which remember their index word and the sub-id that led there. Mending either edits a leaf's
 * bytes and length through the index word, or redirects a list by overwriting a sub-id. All edits
 * go to a local copy, stored and published only as the last two steps.
 */
#include "strings/corrections.hpp"

#include <cstring>
#include <string>

#include "zelk/base/strings/string_table.hpp"

namespace zelk::lexicon {
namespace {

constexpr std::string_view entry_past = "a lexicon entry past the table";
constexpr std::string_view word_past = "a lexicon word past the table";

std::uint32_t word_at(std::span<const std::uint8_t> table, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, table.data() + at, 4);
    return word;
}

Status collect(std::span<const std::uint8_t> table, std::uint32_t id, std::optional<std::size_t> sub_at,
               std::uint32_t depth, std::vector<Leaf>& leaves) {
    // A list that leads back to itself would recurse without end; the limit turns that into an
    // error.
    if (depth > 32) return Error::bad_input("a string of the lexicon that contains itself");
    const std::size_t index_at = 4 * std::size_t{id};
    if (index_at + 4 > table.size()) return Error::bad_input(std::string(entry_past));
    const std::uint32_t entry = word_at(table, index_at);
    const std::size_t position = entry & 0xFFFFFF;
    const std::uint32_t length = entry >> 24;
    // The index word keeps a position in its low 24 bits and a length in the top 8. A length from
    // 128 up marks a list of 256 - length ids of two bytes each: 254 means 2 ids in 4 bytes. A
    // leaf's text range is not checked here but in leaf_text.
    if (length < 128) {
        leaves.push_back({index_at, sub_at});
        return ok();
    }
    const std::size_t count = 256 - length;
    if (position + 2 * count > table.size()) return Error::bad_input(std::string(entry_past));
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = position + 2 * k;
        ZELK_TRY(collect(table, std::uint32_t{table[at]} | std::uint32_t{table[at + 1]} << 8, at, depth + 1, leaves));
    }
    return ok();
}

// The checked text of a leaf.
Result<std::string_view> leaf_text(std::span<const std::uint8_t> table, const Leaf& leaf) {
    const std::uint32_t entry = word_at(table, leaf.index_at);
    const std::size_t position = entry & 0xFFFFFF;
    const std::size_t length = entry >> 24;
    if (position + length > table.size()) return Error::bad_input(std::string(word_past));
    return std::string_view(reinterpret_cast<const char*>(table.data() + position), length);
}

// The length is the word's top byte, the fourth in memory with the low byte first, so the position
// in the other three stays as it is.
void set_length(std::span<std::uint8_t> table, const Leaf& leaf, std::uint8_t length) { table[leaf.index_at + 3] = length; }

Status mend_words(std::span<std::uint8_t> table, std::uint32_t id, std::size_t size, std::string_view prefix,
                  void (*mend)(std::span<std::uint8_t> table, const Leaf& leaf, std::uint8_t* text)) {
    for (const Leaf& leaf : ZELK_TRY(text_leaves(table, id))) {
        // Read afresh for each leaf: an entry reached twice and already cut from 7 to 6 bytes
        // fails the size test and is not shifted again.
        const std::string_view text = ZELK_TRY(leaf_text(table, leaf));
        if (text.size() != size || !text.starts_with(prefix)) continue;
        mend(table, leaf, table.data() + (word_at(table, leaf.index_at) & 0xFFFFFF));
    }
    return ok();
}

// The sub-id places of a text's words equal to one of two texts; each must be part of a list.
Result<std::vector<std::size_t>> word_places(std::span<const std::uint8_t> table, std::uint32_t id, std::string_view a,
                                             std::string_view b) {
    std::vector<std::size_t> places;
    for (const Leaf& leaf : ZELK_TRY(text_leaves(table, id))) {
        const std::string_view text = ZELK_TRY(leaf_text(table, leaf));
        if (text != a && text != b) continue;
        // Without a sub-id there is no list slot that could be pointed at another word.
        if (!leaf.sub_at) return Error::bad_input("a correction's word is its whole string");
        places.push_back(*leaf.sub_at);
    }
    return places;
}

}  // namespace

Result<std::vector<Leaf>> text_leaves(std::span<const std::uint8_t> table, std::uint32_t id) {
    std::vector<Leaf> leaves;
    ZELK_TRY(collect(table, id, std::nullopt, 0, leaves));
    return leaves;
}

Status apply_corrections(strings::LanguageOwner& owner) {
    std::vector<std::uint8_t> copy;
    {
        const auto room = owner.strings.lexicon_room.read();
        copy.assign(room->data(), room->data() + strings::lexicon_room_size);
    }
    std::span<std::uint8_t> table(copy);
    ZELK_TRY(mend_words(table, 1738, 7, "Bowl", [](std::span<std::uint8_t> t, const Leaf& leaf, std::uint8_t* text) {
        // Drops the third byte by moving the last four down one, so "Bowling" becomes "Boling";
        // the length must then fall to 6 or the old last byte would show twice.
        std::memmove(text + 2, text + 3, 4);
        set_length(t, leaf, 6);
    }));
    if constexpr (name_correction.has_value()) {
        ZELK_TRY(mend_words(table, 1707, 9, name_correction->prefix, [](std::span<std::uint8_t>, const Leaf&, std::uint8_t* text) {
            std::memcpy(text + 4, name_correction->letters.data(), 2);
        }));
    }
    const auto kept = ZELK_TRY(word_places(table, 570, "(A8)", "A8"));
    if (!kept.empty()) {
        // The last matching sub-id of text 570 replaces the matching ones in text 571. Only the
        // two-byte references change, so the shared word entries keep their text for other lists.
        const std::uint8_t sub[2] = {table[kept.back()], table[kept.back() + 1]};
        for (const std::size_t at : ZELK_TRY(word_places(table, 571, "(A7)", "A7"))) std::memcpy(table.data() + at, sub, 2);
    }
    ZELK_TRY(string_table::write_lexicon_room(owner.strings, copy));
    string_table::publish_lexicon(owner.strings);
    return ok();
}

}  // namespace zelk::lexicon
