// The input record's keyboard tables, one byte a game key code: the merged state of this turn,
// the last turn's, the keys pressed this turn (or repeating) and the turns each key was held; and
// the extra-buttons word whose bits 0 and 1 read as two more keys.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::input {

inline constexpr std::size_t key_count = 128;

struct KeyTables {
    using Table = std::array<std::uint8_t, key_count>;
    Table down{};
    Table previous{};
    Table pressed{};  // bit 0: went down this turn, or repeats this turn
    Table repeat{};   // turns held, 0 .. 64
    std::uint32_t extra_buttons = 0;
};

}  // namespace zelk::input
