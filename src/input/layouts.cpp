/*
 * Turns key codes into characters and key name ids using the keyboard tables of the language in
 * use. take_keyboard fills the store's keyboard record, cutting the tables out of the image with
 * table_places and layout_from_image. Later calls pick one layout from that record by its kind,
 * index and switching flag, and read it with bounds checks that return errors. question_answer
 * builds on this to match a pressed key with the first letters of the answer texts. The dead key
 * waiting for its base lives in the shared record, so translation runs under the main lock.
 */
#include "input/layouts.hpp"

#include <algorithm>
#include <mutex>

namespace zelk::input::layouts {
namespace {

using Kind = KeyboardTable::Kind;

constexpr std::string_view past_end = "a keyboard table past its end";

bool down(const InputStore& store, std::uint8_t key) {
    return store.key_state[key].load() != 0;
}

// A table's bytes run on to the end of the image, so this check catches reads past the image, not
// past the table's own last entry.
Result<std::uint8_t> byte_at(const KeyboardTable& table, std::size_t position) {
    if (position >= table.bytes.size()) return Error::bad_input(std::string(past_end));
    return table.bytes[position];
}

bool present(const KeyboardTable& table) {
    return table.kind == Kind::Bytes || table.kind == Kind::Present;
}

Result<const KeyboardLayout*> chosen_layout(const InputStore& store) {
    const KeyboardRecord& keyboard = store.keyboard;
    if (keyboard.switching != 0) {
        const bool alt = down(store, key_alt) || down(store, key_right_alt);
        const bool shift = down(store, key_left_shift) || down(store, key_right_shift);
        // With switching on, the second layout needs Alt held together with the right shift and
        // without the left one; any other state gives the first. The kind and index are not looked
        // at.
        return &keyboard.layouts[alt && shift && !down(store, key_left_shift) ? 1 : 0];
    }
    switch (keyboard.kind) {
    case 1: return &keyboard.layouts[0];
    case 2:
        if (keyboard.index >= 2) break;
        return &keyboard.layouts[keyboard.index];
    case 3: return &keyboard.layouts[2];
    default: break;
    }
    return Error::bad_input("no keyboard layout");
}

// The character of key k, none for a dead key, an ignored key or a key without a table.
Result<std::uint8_t> translate(InputStore& store, std::uint8_t k) {
    const KeyboardLayout& layout = *ZELK_TRY(chosen_layout(store));
    // Only the four character tables are checked; the key names are not needed here and may be
    // outside.
    for (std::size_t t = 0; t < 4; ++t)
        if (layout[t].kind == Kind::Outside) return Error::bad_input("a keyboard layout's table outside the file");
    KeyboardRecord& keyboard = store.keyboard;
    const bool shift = down(store, key_left_shift) || down(store, key_right_shift);
    const bool alt_gr = down(store, key_right_alt);
    const KeyboardTable& dead = layout[layout_table::dead_keys];
    if (present(dead)) {
        for (std::size_t entry = 0;; ++entry) {
            if (entry == 256) return Error::bad_input("dead key list without an end");
            // Entries are three bytes: key code, character, character with shift. A code of 0 ends
            // the list, except in the first entry.
            const std::uint8_t code = ZELK_TRY(byte_at(dead, entry * 3));
            if (entry > 0 && code == 0) break;
            if (code != k) continue;
            const std::uint8_t character = ZELK_TRY(byte_at(dead, entry * 3 + (shift ? 2 : 1)));
            // A dead key with no character in this shift state is handled as an ordinary key.
            if (character == 0) break;
            keyboard.pending_dead_key = character;
            return std::uint8_t{0};
        }
    }
    // One bit a key: key 42 is bit 2 of byte 5. This comes before the pending dead key is used, so
    // an ignored key pressed in between does not use it up.
    if ((keyboard.ignore[(k & 127) >> 3] >> (k & 7) & 1) != 0) return std::uint8_t{0};
    if (keyboard.pending_dead_key != 0) {
        const KeyboardTable& plain = layout[layout_table::plain];
        if (!present(plain)) return Error::bad_input("a dead key is pending and there is no plain table");
        // The base is looked up in the plain table even with shift held; shift only picks which of
        // the entry's two results is returned.
        const std::uint8_t base = ZELK_TRY(byte_at(plain, k & 127));
        const std::uint8_t pending = keyboard.pending_dead_key;
        // Cleared before the search, so when no entry matches, the dead key is dropped and the key
        // gives its own character below.
        keyboard.pending_dead_key = 0;
        for (std::size_t e = 0;; ++e) {
            if (e == composition_room) return Error::bad_input(std::string(past_end));
            const Composition& entry = keyboard.composition[e];
            if (entry[0] == 0) break;
            if (entry[0] == pending && entry[1] == base) return entry[shift ? 3 : 2];
        }
    }
    // AltGr goes before shift when both are held.
    const KeyboardTable& table = layout[alt_gr ? layout_table::alt_gr : shift ? layout_table::shift : layout_table::plain];
    if (!present(table)) return std::uint8_t{0};
    return byte_at(table, k & 127);
}

Result<std::uint8_t> answer_letter(const AnswerTexts& texts, std::uint32_t id, std::uint8_t fallback) {
    const std::string text = ZELK_TRY(texts.text_of(id));
    if (text.size() > 1024) return Error::bad_input("a string longer than the text buffer");
    return text.empty() ? fallback : static_cast<std::uint8_t>(text[0]);
}

}  // namespace

std::uint8_t lower_case(std::uint8_t c) {
    // Latin-1 capitals lie 32 below their small letters, as 196 and 228; 215 is left out because
    // it is the multiplication sign.
    if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 214) || (c >= 216 && c <= 222)) return static_cast<std::uint8_t>(c + 32);
    return c;
}

KeyboardLayout layout_from_image(const language::KeyboardImage& image,
                                 const std::optional<std::array<TablePlace, 5>>& places) {
    KeyboardLayout layout;
    for (std::size_t t = 0; t < layout.size(); ++t) {
        // Without places each table is marked outside, which later makes translate and key_name_id
        // return an error instead of reading it.
        const TablePlace place = places ? (*places)[t] : TablePlace{TablePlace::Outside, 0};
        if (place.kind == TablePlace::Absent) continue;
        if (place.kind == TablePlace::Outside || place.position > image.size()) {
            layout[t].kind = Kind::Outside;
            continue;
        }
        layout[t].kind = Kind::Bytes;
        layout[t].bytes.assign(image.begin() + place.position, image.end());
    }
    return layout;
}

std::optional<std::array<TablePlace, 5>> table_places(const language::KeyboardImage& image, std::size_t group) {
    // Each group takes 20 bytes for its five tables, so group 1 needs 40 bytes after the groups'
    // start.
    if (language::keyboard_groups_at + 20 * (group + 1) > image.size()) return std::nullopt;
    std::array<TablePlace, 5> places{};
    for (std::size_t t = 0; t < places.size(); ++t) {
        const std::int64_t offset = language::keyboard_table_offset(image, group, t);
        if (offset == 0) continue;
        // Offsets count from the groups' start, not the image's. The signed 64-bit sum lets a
        // negative or too large offset be caught below.
        const std::int64_t start = std::int64_t{language::keyboard_groups_at} + offset;
        if (start < 0 || start >= static_cast<std::int64_t>(image.size())) places[t] = {TablePlace::Outside, 0};
        else places[t] = {TablePlace::At, static_cast<std::uint32_t>(start)};
    }
    return places;
}

void take_keyboard(KeyboardRecord& keyboard, const language::KeyboardLayout& layout) {
    keyboard.kind = static_cast<std::uint8_t>(std::min<std::uint32_t>(layout.state, 3));
    // The defaults stay in use below state 2; from 2 on, the image's first group replaces them.
    keyboard.layouts[0] = layout.defaults;
    if (layout.state >= 2) {
        for (std::size_t group = 0; group < 2; ++group)
            keyboard.layouts[group] = layout_from_image(layout.image, table_places(layout.image, group));
    }
    if (layout.state == 3) keyboard.layouts[2] = layout_from_image(layout.image, table_places(layout.image, layout.extra_number));
    keyboard.index = 0;
    keyboard.switching = layout.flag ? 1 : 0;
    // A dead key typed under the old layout must not combine with a key of the new one.
    keyboard.pending_dead_key = 0;
}

Result<std::int32_t> question_answer(const AnswerTexts& texts, InputStore& store, std::uint8_t key) {
    if (key == 0) return answer_none;
    std::uint8_t character = 0;
    // A code with its high bit set is not translated and leaves the character at 0. The lock
    // covers only the translation, not the text lookups below.
    if ((key & 0x80) == 0) {
        std::lock_guard guard(store.main_lock);
        character = ZELK_TRY(translate(store, key));
    }
    const std::uint8_t c = lower_case(character);
    // An empty text takes the letter before it: with no text for "no", its letter equals yes, and
    // yes is tested first. The pressed character is lowered but the texts' letters are not, so
    // they must begin in lower case to match.
    const std::uint8_t yes = ZELK_TRY(answer_letter(texts, text_yes, texts.default_letter));
    const std::uint8_t no = ZELK_TRY(answer_letter(texts, text_no, yes));
    const std::uint8_t third = ZELK_TRY(answer_letter(texts, text_third, no));
    if (c == yes) return answer_yes;
    if (c == no) return answer_no;
    if (c == third) return answer_third;
    return answer_none;
}

AnswerTexts lexicon_answer_texts(std::optional<string_table::TextContext> texts) {
    AnswerTexts answers;
    answers.text_of = [texts](std::uint32_t id) -> Result<std::string> {
        std::string text;
        // Without a context each text stays empty, so question_answer uses the default letter for
        // all three and can only answer yes or none.
        if (texts) ZELK_TRY(string_table::push_id_text(*texts, text, id));
        return text;
    };
    return answers;
}

Result<std::uint16_t> key_name_id(InputStore& store, std::uint8_t code) {
    std::lock_guard guard(store.main_lock);
    const KeyboardRecord& keyboard = store.keyboard;
    const KeyboardLayout* layout = nullptr;
    switch (keyboard.kind) {
    case 1: layout = &keyboard.layouts[0]; break;
    // The layout follows kind and index alone; unlike in chosen_layout, the switching flag and the
    // held keys play no part.
    case 2: layout = keyboard.index < 2 ? &keyboard.layouts[keyboard.index] : nullptr; break;
    case 3: layout = &keyboard.layouts[2]; break;
    default: break;
    }
    if (layout == nullptr) return Error::bad_input("no keyboard layout");
    const KeyboardTable& names = (*layout)[layout_table::key_names];
    if (names.kind == Kind::Outside) return Error::bad_input("a keyboard layout's table outside the file");
    if (names.kind != Kind::Bytes) return Error::bad_input("a keyboard layout without its key names");
    // Two bytes a key, low byte first, with the code's high bit ignored: code 0x85 is key 5, at
    // bytes 10 and 11, and the bytes 0x34, 0x12 give 0x1234.
    const std::size_t at = 2 * std::size_t{static_cast<std::uint8_t>(code & 0x7F)};
    if (names.bytes.size() < at + 2) return Error::bad_input("a key's name id past its table");
    return static_cast<std::uint16_t>(names.bytes[at] | names.bytes[at + 1] << 8);
}

bool has_keyboard_layout(InputStore& store) {
    std::lock_guard guard(store.main_lock);
    return store.keyboard.kind != 0;
}

}  // namespace zelk::input::layouts
