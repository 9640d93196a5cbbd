// Text lookup by id: the four sources and the lexicon walk.
#include "zelk/base/strings/string_table.hpp"

#include <atomic>
#include <cstring>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::string_table {
namespace {

std::atomic<bool> failure_logged{false};

constexpr bool is_added(TextId id) { return id >= 0x2000 && id <= 0x21FF; }
// The test is wider than the ids that have a kind: 0x1040 passes here, and made_text then refuses
// it instead of letting it reach the lexicon.
constexpr bool is_made(TextId id) { return (id & 0x1000) != 0; }
constexpr bool is_driver(TextId id) {
    return id >= strings::first_driver_id && id < strings::first_driver_id + strings::driver_count;
}

void log_lexicon_failure(TextId id, std::string_view why) {
    // The exchange sets the flag and gives its earlier value in one step, so when threads fail
    // together just one reports.
    if (failure_logged.exchange(true)) return;
    host_hooks::report("strings::expand_entry: id=" + std::to_string(id) + ": " + std::string(why) +
                       "; nothing written");
}

std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// The lexicon part of a lookup: appended only when the whole expansion succeeded.
void push_lexicon_text(strings::StringsOwner& strings, std::string& text, TextId id) {
    const strings::LexiconRef lexicon = current_lexicon(strings);
    if (!lexicon) return log_lexicon_failure(id, no_string_table);
    // lexicon_text appends as it goes and may fail partway through a nested entry, so a separate
    // string keeps the caller's text unchanged on a refusal. The logged id is the one asked for,
    // even when a nested id failed.
    std::string part;
    const Status expanded = lexicon_text(*lexicon, id, part, 0);
    if (!expanded) return log_lexicon_failure(id, expanded.error().text);
    text += part;
}

// The offset a driver's name starts at in the block, 0 when the driver has none.
std::uint32_t driver_offset(strings::StringsOwner& strings, TextId id) {
    // The block opens with one 4-byte offset per driver. The id must have passed is_driver, or the
    // subtraction points outside that table.
    const auto block = strings.driver_names.read();
    std::uint32_t offset = 0;
    std::memcpy(&offset, block->data() + 4 * (id - strings::first_driver_id), 4);
    return offset;
}

}  // namespace

// Gives the run an id falls in and its place inside that run: 0x1005 lies in 0x1003 to 0x1006, so
// it gives kind 1, index 2.
std::optional<std::pair<std::uint32_t, std::uint32_t>> made_text_kind(TextId id) {
    if ((id & ~0x3Fu) != 0x1000) return std::nullopt;
    struct Range { TextId first, last; };
    static constexpr Range kinds[] = {{0x1000, 0x1002}, {0x1003, 0x1006}, {0x1007, 0x1010},
                                      {0x1011, 0x102A}, {0x102B, 0x1033}, {0x1034, 0x103F}};
    for (std::uint32_t kind = 0; kind < std::size(kinds); ++kind)
        if (id >= kinds[kind].first && id <= kinds[kind].last) return std::pair{kind, id - kinds[kind].first};
    return std::nullopt;
}

// The menu's places are preferred; the owner is asked when there is no menu or it has no places
// for the id. Kinds 3 to 5 can come only from the owner, as the switch refuses them once a menu
// gives places.
Result<std::string> made_text(MenuTextPlaces* menus, OwnerMadeTexts* owner, TextId id) {
    const auto kind_index = made_text_kind(id);
    if (!kind_index) return Error::bad_input(std::string(text_at_no_place));
    const auto [kind, index] = *kind_index;
    std::optional<std::vector<Place>> places = menus ? menus->places(kind, index) : std::nullopt;
    if (!places) {
        std::optional<std::string> text = owner ? owner->made_text(kind, index) : std::nullopt;
        if (!text) return Error::bad_input(std::string(made_text_in_no_owner));
        return std::move(*text);
    }
    auto length_of = [&](std::size_t k) { return k < places->size() ? (*places)[k].ops->len((*places)[k].object) : 0; };
    std::size_t offset = 0;
    switch (kind) {
    // With a first place of 10 bytes, index 1 starts at 10 and index 2 at 64, which the walk below
    // turns into byte 54 after the first place.
    case 0: offset = index == 0 ? 0 : length_of(0) + (index == 2 ? 54 : 0); break;
    case 1: offset = index * length_of(0); break;
    case 2:
        for (std::size_t k = 0; k < 5; ++k) offset += length_of(k);
        offset += 4 * index;
        break;
    default: return Error::bad_input(std::string(made_text_no_menu_place));
    }
    // The places are read as one run of bytes: whole places before the offset are skipped, then
    // reading crosses place borders until a zero byte. Running out of places first is an error,
    // not a shorter text.
    std::size_t k = 0;
    while (k < places->size() && offset >= length_of(k)) offset -= length_of(k++);
    std::string text;
    for (; k < places->size(); ++k, offset = 0) {
        const Place& place = (*places)[k];
        const std::size_t length = length_of(k);
        for (; offset < length; ++offset) {
            const std::uint8_t byte = place.ops->read_byte(place.object, offset);
            if (byte == 0) return text;
            text.push_back(static_cast<char>(byte));
        }
    }
    return Error::bad_input(std::string(string_without_end));
}

Result<std::string> driver_name_text(strings::StringsOwner& strings, std::size_t offset) {
    if (offset >= strings::driver_names_size) return Error::bad_input(std::string(string_without_end));
    const auto block = strings.driver_names.read();
    const auto* begin = block->data() + offset;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(begin, 0, strings::driver_names_size - offset));
    if (!nul) return Error::bad_input(std::string(string_without_end));
    return std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(nul - begin));
}

// Word k holds entry k: the low 24 bits are its position from the lexicon's start, the top 8 its
// length. A length below 128 counts plain bytes; a higher one stands for 256 minus length two-byte
// ids, each expanded in turn. So 0xFE000400 means two ids at bytes 1024 to 1027.
Status lexicon_text(std::span<const std::uint8_t> lexicon, TextId id, std::string& text, std::uint32_t depth) {
    // Entries can name each other or themselves, so without this limit the recursion could run
    // without end. Depths 0 to 8 are allowed.
    if (depth > 8) return Error::bad_input(std::string(nested_too_deep));
    // Entry 0's data is taken to start right after the index, so its position divided by 4 is the
    // number of entries: 4096 allows ids 0 to 1023.
    if (lexicon.size() < 4 || id >= (u32_at(lexicon, 0) & 0xFFFFFF) / 4) return Error::bad_input(std::string(past_index));
    if (4ull * id + 4 > lexicon.size()) return Error::bad_input(std::string(past_table));
    const std::uint32_t entry = u32_at(lexicon, 4 * std::size_t{id});
    const std::size_t position = entry & 0xFFFFFF;
    const std::uint32_t length = entry >> 24;
    if (length < 128) {
        if (position + length > lexicon.size()) return Error::bad_input(std::string(entry_data_past));
        text.append(reinterpret_cast<const char*>(lexicon.data() + position), length);
        return ok();
    }
    const std::size_t count = 256 - length;
    if (position + 2 * count > lexicon.size()) return Error::bad_input(std::string(entry_data_past));
    for (std::size_t k = 0; k < count; ++k) {
        const auto* at = lexicon.data() + position + 2 * k;
        // Nested ids are looked up in the lexicon alone, even when their value falls in the added,
        // made or driver ranges.
        ZELK_TRY(lexicon_text(lexicon, TextId{at[0]} | TextId{at[1]} << 8, text, depth + 1));
    }
    return ok();
}

namespace {

// push_id_text, the lexicon's refusal logged and passed over or, `strict`, returned.
Status push_id_text_of(const TextContext& context, std::string& text, TextId id, bool strict) {
    if (is_added(id)) {
        text += language::added_text(context.strings, id);
        return ok();
    }
    if (is_made(id)) {
        text += ZELK_TRY(made_text(context.menus, context.owner, id));
        return ok();
    }
    if (is_driver(id)) {
        // A driver without a name falls through to the lexicon under its own id.
        if (const std::uint32_t offset = driver_offset(context.strings, id)) {
            text += ZELK_TRY(driver_name_text(context.strings, offset));
            return ok();
        }
    }
    if (!strict) {
        push_lexicon_text(context.strings, text, id);
        return ok();
    }
    const strings::LexiconRef lexicon = current_lexicon(context.strings);
    if (!lexicon) return Error::bad_input(std::string(no_string_table));
    return lexicon_text(*lexicon, id, text, 0);
}

}  // namespace

Status push_id_text(const TextContext& context, std::string& text, TextId id) {
    return push_id_text_of(context, text, id, false);
}

Result<std::string> id_text_strict(const TextContext& context, TextId id) {
    std::string text;
    ZELK_TRY(push_id_text_of(context, text, id, true));
    return text;
}

Result<std::string> id_text_to_buffer(const TextContext& context, TextId id) {
    std::string text;
    // A lexicon refusal adds no text and no error here, while the error of a made text or driver
    // name is returned.
    ZELK_TRY(push_id_text(context, text, id));
    text.push_back('\0');
    if (text.size() > text_buffer_size) return Error::bad_input(std::string(longer_than_buffer));
    return text;
}

Result<std::string> id_run_to_buffer(const TextContext& context, TextId first, std::uint32_t count) {
    std::string text;
    std::optional<Error> first_error;
    for (std::uint32_t k = 0; k < count; ++k) {
        Status pushed = push_id_text(context, text, first + k);
        // An error does not stop the run: the remaining ids are still looked up, and the first
        // error is returned in place of the text.
        if (!pushed && !first_error) first_error = std::move(pushed).error();
    }
    if (first_error) return std::move(*first_error);
    text.push_back('\0');
    if (text.size() > text_buffer_size) return Error::bad_input(std::string(longer_than_buffer));
    return text;
}

strings::LexiconRef current_lexicon(strings::StringsOwner& strings) { return strings.published_lexicon.read(); }

Status write_lexicon_room(strings::StringsOwner& strings, std::span<const std::uint8_t> bytes) {
    return strings.lexicon_room.write_at(
        0, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "the lexicon's room");
}

// Lookups see newly written room bytes only after this runs. Each call makes a fresh constant
// copy, so a lookup holding the earlier one keeps reading unchanged bytes. The whole room is
// copied, so lexicon_text's bounds follow the room's size, not the length last written.
void publish_lexicon(strings::StringsOwner& strings) {
    strings::LexiconRef copy;
    {
        const auto room = strings.lexicon_room.read();
        copy = std::make_shared<const strings::LexiconBytes>(room->data(), room->data() + strings::lexicon_room_size);
    }
    strings.published_lexicon.write(copy);
}

void reset_failure_log_for_tests() { failure_logged.store(false); }

}  // namespace zelk::string_table

namespace zelk::language {

// Added texts win over fallback texts with the same key. A null map is skipped, and an id in
// neither gives an empty text, not an error.
std::string added_text(strings::StringsOwner& strings, strings::TextId id) {
    const auto key = static_cast<std::uint16_t>(id);
    for (const strings::AddedTextsRef& map : {strings.added_texts.read(), strings.fallback_texts.read()}) {
        if (!map) continue;
        if (auto found = map->find(key); found != map->end()) return found->second;
    }
    return {};
}

}  // namespace zelk::language
