// The language's keyboard layouts and the yes/no question keys: one key turned into a character
// through the layout in use (dead keys composed with the next key), compared with the first
// letters of the language's three answer texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "input/store.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::input::layouts {

// A table's place in the keyboard image: absent, outside the file, or a byte position.
struct TablePlace {
    enum Kind : std::uint8_t { Absent, Outside, At };
    Kind kind = Absent;
    std::uint32_t position = 0;
};
// No place record at all gives five tables marked outside.
KeyboardLayout layout_from_image(const language::KeyboardImage& image,
                                 const std::optional<std::array<TablePlace, 5>>& places);

// The places of a keyboard file's table group `group`, counted from byte 48: an offset of 0 is
// absent, one that puts the table before the image or at byte 1,024 or later is outside. None for
// a group whose place record lies past the image (above 47).
std::optional<std::array<TablePlace, 5>> table_places(const language::KeyboardImage& image, std::size_t group);

// The keyboard record from the language's keyboard layout: its defaults as the single layout; with
// a keyboard file, each of its groups 0 and 1 (the two layouts) and its extra group (the third)
// made from the file's image by `layout_from_image`; the switching flag. The pending dead key is
// forgotten.
void take_keyboard(KeyboardRecord& keyboard, const language::KeyboardLayout& layout);

// The answer texts of the language: text ids 195 yes, 196 no, 197 the third answer.
inline constexpr std::uint32_t text_yes = 195, text_no = 196, text_third = 197;
struct AnswerTexts {
    std::function<Result<std::string>(std::uint32_t id)> text_of;
    std::uint8_t default_letter = 'y';
};
inline constexpr std::int32_t answer_none = 0, answer_yes = 1, answer_no = -1, answer_third = 2;

Result<std::int32_t> question_answer(const AnswerTexts& texts, InputStore& store, std::uint8_t key);

// The answer texts of a lexicon (none: every text empty, so the letters are the defaults).
AnswerTexts lexicon_answer_texts(std::optional<string_table::TextContext> texts);
// The name text id of key code `code` (its low 7 bits) in the key-name table of the layout in
// use, read under the store's main lock: "no keyboard layout", "a keyboard layout without its key
// names", "a keyboard layout's table outside the file", "a key's name id past its table".
Result<std::uint16_t> key_name_id(InputStore& store, std::uint8_t code);
// Whether the store's keyboard record holds a layout the keys can be read through.
bool has_keyboard_layout(InputStore& store);

// The keys: the shift keys, the left and right Alt keys.
inline constexpr std::uint8_t key_left_shift = 42, key_right_shift = 54, key_alt = 56, key_right_alt = 100;

// Lower case of a Windows-1252 byte.
std::uint8_t lower_case(std::uint8_t c);

}  // namespace zelk::input::layouts
