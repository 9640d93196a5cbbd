/*
 * Gives keys their names and builds a matching keyboard file, both from the same US character
 * tables. The file holds text ids rather than names: key code c gets id first_key_name + c, and
 * the demo language answers that id with demo_key_name(c), so the two have to keep one numbering.
 */
#include "zelk/demo/demo_keyboard.hpp"

#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "zelk/core/strings/keyboard.hpp"

namespace zelk::test {
namespace {

// The names of the keys that are not a letter or a digit, by the game's key code (the codes the
// window gives its keys), the project's own words.
struct NamedKey {
    std::uint8_t code;
    std::string_view name;
};
constexpr NamedKey demo_named_keys[] = {
    {0x01, "Esc"}, {0x0C, "Minus"}, {0x0D, "Equals"}, {0x0E, "Backspace"}, {0x0F, "Tab"},
    {0x1A, "Left bracket"}, {0x1B, "Right bracket"}, {0x1C, "Return"}, {0x1D, "Left ctrl"},
    {0x27, "Semicolon"}, {0x28, "Apostrophe"}, {0x29, "Back quote"}, {0x2A, "Left shift"},
    {0x2B, "Backslash"}, {0x33, "Comma"}, {0x34, "Full stop"}, {0x35, "Slash"}, {0x36, "Right shift"},
    {0x37, "Pad *"}, {0x38, "Left alt"}, {0x39, "Space"}, {0x3A, "Caps lock"},
    {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"}, {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"},
    {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"}, {0x57, "F11"}, {0x58, "F12"},
    {0x45, "Num lock"}, {0x46, "Scroll lock"}, {0x47, "Pad 7"}, {0x48, "Pad 8"}, {0x49, "Pad 9"},
    {0x4A, "Pad -"}, {0x4B, "Pad 4"}, {0x4C, "Pad 5"}, {0x4D, "Pad 6"}, {0x4E, "Pad +"}, {0x4F, "Pad 1"},
    {0x50, "Pad 2"}, {0x51, "Pad 3"}, {0x52, "Pad 0"}, {0x53, "Pad ."}, {0x56, "Extra backslash"},
    {0x60, "Pad enter"}, {0x61, "Right ctrl"}, {0x62, "Pad /"}, {0x64, "Right alt"}, {0x65, "Home"},
    {0x66, "Up"}, {0x67, "Page up"}, {0x68, "Left"}, {0x69, "Right"}, {0x6A, "End"}, {0x6B, "Down"},
    {0x6C, "Page down"}, {0x6D, "Insert"}, {0x6E, "Delete"}, {0x78, "Left super"}, {0x79, "Right super"},
    {0x7A, "Menu"},
};

}  // namespace

std::string demo_key_name(std::uint32_t code) {
    // The table goes first, so a key listed in it keeps its name whatever character the US tables
    // give it.
    for (const NamedKey& key : demo_named_keys)
        if (key.code == code) return std::string(key.name);
    // The US tables hold 128 entries, so a higher code must not reach the lookups below.
    if (code >= 128) return "";
    const auto typed = static_cast<unsigned char>(language::us_shift_keys()[code]);
    if (std::isalpha(typed)) return std::string(1, static_cast<char>(typed));
    // Letters came from the shifted table as capitals, but digits are looked up unshifted, because
    // shift turns a US digit key into a sign, such as 2 into @. A key that is neither gets an
    // empty name.
    const auto plain = static_cast<unsigned char>(language::us_plain_keys()[code]);
    return std::isdigit(plain) ? std::string(1, static_cast<char>(plain)) : "";
}

std::vector<std::uint8_t> keyboard_file() {
    // The tables' offsets count from the groups' start; a group's five are the dead keys, the
    // plain and shifted characters, AltGr's and the key names (0: none).
    constexpr std::size_t groups_at = language::keyboard_groups_at;
    // The two groups' offsets take the first 40 bytes (2 x 20), so plain runs from 40 to 167,
    // shift from 168 to 295 and the names, two bytes a key, from 296 to 551.
    constexpr std::size_t plain = 40, shift = plain + 128, names = shift + 128;
    std::vector<std::uint8_t> bytes(language::keyboard_file_size, 0);
    bytes[0] = 'K', bytes[1] = 'E', bytes[2] = 'Y', bytes[3] = 'B';
    bytes[8] = 1;
    const auto put_u32 = [&](std::size_t at, std::uint32_t value) {
        for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    };
    for (std::size_t group = 0; group < 2; ++group) {
        // Both groups point at the same tables. The offsets at + 0 and at + 12 stay zero from the
        // fill, so neither group has dead keys or AltGr characters.
        const std::size_t at = groups_at + 20 * group;
        put_u32(at + 4, plain);
        put_u32(at + 8, shift);
        put_u32(at + 16, names);
    }
    const std::array<std::uint8_t, 128> lower = language::us_plain_keys(), upper = language::us_shift_keys();
    for (std::size_t code = 0; code < 128; ++code) {
        bytes[groups_at + plain + code] = lower[code];
        bytes[groups_at + shift + code] = upper[code];
        const auto id = static_cast<std::uint16_t>(first_key_name + code);
        // Ids are stored low byte first: key 3's fills bytes 6 and 7 of the name table. A key
        // without a name gets an id as well.
        bytes[groups_at + names + 2 * code] = static_cast<std::uint8_t>(id & 0xFF);
        bytes[groups_at + names + 2 * code + 1] = static_cast<std::uint8_t>(id >> 8);
    }
    return bytes;
}

}  // namespace zelk::test
