// The viewer panel's list: which item is highlighted, how the arrow keys move the highlight over
// the panel's three rows, and whether an item can be chosen now (from its state byte).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu/replay_viewer/list_marks.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::string_view none_lit = "a list's highlighted item asked for while none is lit";
inline constexpr std::uint8_t no_neighbour = 255;

struct ListState {
    bool lit = false;
    std::uint8_t item = 0;  // 0..27
};

// Up, down, left and right of each item.
struct Neighbours {
    std::uint8_t up = no_neighbour, down = no_neighbour, left = no_neighbour, right = no_neighbour;
};
using NeighbourTable = std::array<Neighbours, race::replay_v2::viewer_items>;

// The panel's: two rows of 13 and a row of two under items 18 and 20.
const NeighbourTable& panel_neighbours();

// Moves the highlight by an arrow key: Ok(true) when it moved, Ok(false) for no neighbour or a
// key that is not an arrow. Without a table Up and Down go round the items.
Result<bool> list_step(ListState& list, std::uint8_t key, const NeighbourTable* table);

// Dim: exactly one of bits 6 and 7 set, or the low four bits 5.
bool item_dim(std::uint8_t state);
Result<bool> lit_item_dim(const ListState& list, const ItemMarks& marks);
// Whether the item under `item` is dim or missing.
bool item_below_dim(const ItemMarks& marks, std::uint8_t item);

}  // namespace zelk::menu::replay_viewer
