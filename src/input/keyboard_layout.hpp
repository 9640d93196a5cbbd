// The keyboard record of the input store: the language's layouts (five tables each: dead keys,
// plain, shift, AltGr characters and key names), the kind in use, the switching flag, the keys
// that give no character, the composition of dead keys and the dead key waiting for its base.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/core/strings/keyboard.hpp"

namespace zelk::input {

using language::KeyboardTable;
using KeyboardLayout = std::array<KeyboardTable, 5>;
namespace layout_table {
inline constexpr std::size_t dead_keys = 0, plain = 1, shift = 2, alt_gr = 3, key_names = 4;
}

// One entry of the composition table: dead character, base character, result without and with
// shift. A first byte of 0 ends the table.
using Composition = std::array<std::uint8_t, 4>;
inline constexpr std::size_t composition_room = 27;

struct KeyboardRecord {
    std::uint8_t kind = 0;  // 0 none, 1 single, 2 one of two (by `index`), 3 a third layout
    std::array<KeyboardLayout, 3> layouts{};  // kind 1: [0]; kind 2: [0], [1]; kind 3: [2]
    std::uint32_t index = 0;
    std::uint8_t switching = 0;
    std::array<std::uint8_t, 16> ignore{};
    std::array<Composition, composition_room> composition{};
    std::uint8_t pending_dead_key = 0;
};

}  // namespace zelk::input
