// Where the slot pages put their names: two columns of names a page, each slot on its own row, so
// that the page drawing its names and the name entry typing into one of them agree on its line.
#pragma once

#include <cstdint>

namespace zelk::menu::names {

// A page of `per_page` names from slot per_page × page: the first `rows` at x0, the others at x1,
// from line y by `step`.
struct SlotPageColumns {
    std::uint32_t per_page = 0, rows = 0;
    std::int32_t x0 = 0, x1 = 0, y = 0, step = 0;
};

inline constexpr SlotPageColumns saved_game_columns{10, 5, 207, 540, 181, 29};
inline constexpr SlotPageColumns setup_columns{30, 15, 233, 568, 68, 29};
inline constexpr SlotPageColumns replay_columns{20, 10, 198, 531, 181, 27};

// The line the slot's name stands on within its page.
constexpr std::int32_t slot_line(const SlotPageColumns& columns, std::uint32_t slot) {
    return columns.y + columns.step * static_cast<std::int32_t>(slot % columns.per_page % columns.rows);
}

}  // namespace zelk::menu::names
