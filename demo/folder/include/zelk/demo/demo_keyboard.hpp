// The demo folder's keyboard file (the language folder's ".kim", 1,024 bytes, "KEYB"): one layout
// in both groups, a US keyboard's plain and shifted characters by key code and each key's name
// text id, `first_key_name` + its code. No dead keys, no AltGr table, no extra group, no layout
// switching. The questions' answer letters (texts 195 to 197) are typed through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::test {

// Their ids lie where no screen reads a text of the lexicon (the credits read 1625 to 1878).
inline constexpr std::uint16_t first_key_name = 700, key_name_count = 128;
// Where the drawn texts' list names the key names.
inline constexpr const char* key_names_drawn = "the key rows' key names";
std::vector<std::uint8_t> keyboard_file();
// The name of the key with game key code `code` (0 to 127) as the demo language words it (text
// `first_key_name` + code): the letter or digit of a typing key, a word for the others; empty
// for a code that no key of the window gives.
std::string demo_key_name(std::uint32_t code);

}  // namespace zelk::test
