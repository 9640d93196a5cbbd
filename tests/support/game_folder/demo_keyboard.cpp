/*
 * Builds the bytes of a keyboard file in memory: a header, two groups of table offsets, then the
 * character and key name tables that both groups share.
 */
#include "zelk/test/demo_keyboard.hpp"

#include <array>
#include <cstddef>

#include "zelk/core/strings/keyboard.hpp"

namespace zelk::test {

std::vector<std::uint8_t> keyboard_file() {
    // The tables' offsets count from the groups' start; a group's five are the dead keys, the
    // plain and shifted characters, AltGr's and the key names (0: none).
    constexpr std::size_t groups_at = language::keyboard_groups_at;
    // Two groups of 20 bytes come first, so the tables start at 40, 168 and 296, counted from the
    // groups' start.
    constexpr std::size_t plain = 40, shift = plain + 128, names = shift + 128;
    std::vector<std::uint8_t> bytes(language::keyboard_file_size, 0);
    bytes[0] = 'K', bytes[1] = 'E', bytes[2] = 'Y', bytes[3] = 'B';
    bytes[8] = 1;
    const auto put_u32 = [&](std::size_t at, std::uint32_t value) {
        // Lowest byte first: 168 is stored as A8 00 00 00.
        for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    };
    for (std::size_t group = 0; group < 2; ++group) {
        const std::size_t at = groups_at + 20 * group;
        // The words at 0 and 12, for dead keys and AltGr, stay 0 from the initial fill.
        put_u32(at + 4, plain);
        put_u32(at + 8, shift);
        put_u32(at + 16, names);
    }
    const std::array<std::uint8_t, 128> lower = language::us_plain_keys(), upper = language::us_shift_keys();
    for (std::size_t code = 0; code < 128; ++code) {
        bytes[groups_at + plain + code] = lower[code];
        bytes[groups_at + shift + code] = upper[code];
        const auto id = static_cast<std::uint16_t>(first_key_name + code);
        // Names take two bytes a key, low byte first, so key code 1 has its id at names + 2.
        bytes[groups_at + names + 2 * code] = static_cast<std::uint8_t>(id & 0xFF);
        bytes[groups_at + names + 2 * code + 1] = static_cast<std::uint8_t>(id >> 8);
    }
    return bytes;
}

}  // namespace zelk::test
