// The item functions three menu loops give their item entries: each item's place on the screen
// (x << 16 | y), the menu variable its value accessor reads and writes (a 16-bit value at its
// byte of the menu state) and the list object the loop's items show, where it has one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zelk::race::settings_copy {

constexpr std::uint32_t packed_position(std::uint32_t x, std::uint32_t y) {
    return x << 16 | y;
}

struct LoopItems {
    std::string_view loop;
    std::array<std::uint32_t, 3> positions;
    std::size_t value_byte;                 // the 16-bit menu value, a byte of the menu state
    std::optional<std::size_t> list_byte;   // the list object, a byte of the menu state
};

inline constexpr std::array<LoopItems, 3> loop_items = {{
    {"time_trial_results_loop", {packed_position(108, 0), packed_position(14, 0), packed_position(198, 0)}, 42570,
     48176},
    {"time_trial_best_times_loop", {packed_position(83, 0), packed_position(264, 0), packed_position(129, 0)}, 42516,
     44576},
    {"start_rally_loop", {packed_position(43, 0), packed_position(226, 0), packed_position(128, 0)}, 42524,
     std::nullopt},
}};

// The item value accessor over the menu state's bytes: none when the value lies past them.
// Used by: nothing (the loops' "item entries: a value accessor, a position and a flag"; no step
// of the menu engine reads a loop's item entries).
std::optional<std::uint16_t> item_value(std::span<const std::uint8_t> menu_state, const LoopItems& items);
bool set_item_value(std::span<std::uint8_t> menu_state, const LoopItems& items, std::uint16_t value);

}  // namespace zelk::race::settings_copy
