/*
 * Moves the highlight through a neighbour table built at compile time, or round the items in order
 * when no table is given, and reads an item's state byte to tell whether it is dim. The caller
 * owns the ListState and the marks, and only list_step changes the highlight.
 */
#include "menu/replay_viewer/viewer_list.hpp"

#include "menu/replay_viewer/viewer_commands.hpp"

namespace zelk::menu::replay_viewer {
namespace {

// The last two are the first item numbers of their rows, not lengths.
constexpr std::uint8_t row_length = 13, second_row = 13, third_row = 26;

constexpr NeighbourTable make_panel_neighbours() {
    NeighbourTable table{};
    for (std::uint8_t i = 0; i < third_row; ++i) {
        const std::uint8_t column = i % row_length;
        Neighbours& n = table[i];
        n.up = i < second_row ? no_neighbour : static_cast<std::uint8_t>(i - row_length);
        n.down = i < second_row ? static_cast<std::uint8_t>(i + row_length) : no_neighbour;
        n.left = column == 0 ? no_neighbour : static_cast<std::uint8_t>(i - 1);
        n.right = column == row_length - 1 ? no_neighbour : static_cast<std::uint8_t>(i + 1);
    }
    // Items 18 and 20 are columns 5 and 7 of the second row, which the loop left without a way
    // down. Each link is set in both directions, so Down then Up returns to the same item.
    table[18].down = 26;
    table[20].down = 27;
    table[26] = {18, no_neighbour, no_neighbour, 27};
    table[27] = {20, no_neighbour, 26, no_neighbour};
    return table;
}

constexpr NeighbourTable panel_neighbour_table = make_panel_neighbours();

}  // namespace

const NeighbourTable& panel_neighbours() { return panel_neighbour_table; }

Result<bool> list_step(ListState& list, std::uint8_t key, const NeighbourTable* table) {
    if (key != keys::up && key != keys::down && key != keys::left && key != keys::right) return false;
    // The key is tested first, so an unlit list is an error only for an arrow key.
    if (!list.lit) return Error::bad_input(std::string(none_lit));
    const std::uint8_t last = item_count - 1;
    if (table == nullptr) {
        if (key == keys::up) list.item = list.item == 0 ? last : static_cast<std::uint8_t>(list.item - 1);
        else if (key == keys::down) list.item = list.item >= last ? 0 : static_cast<std::uint8_t>(list.item + 1);
        else return false;
        return true;
    }
    const Neighbours& n = (*table)[list.item % table->size()];
    const std::uint8_t next = key == keys::up ? n.up : key == keys::down ? n.down : key == keys::left ? n.left : n.right;
    // This catches no_neighbour (255) before it can be stored as an item.
    if (next >= 0x80) return false;
    list.item = next;
    list.lit = true;
    return true;
}

bool item_dim(std::uint8_t state) {
    // The two bits together cancel out: with either one alone the item is dim, with both it is
    // not, unless the low four bits are 5.
    const bool one_top_bit = ((state & item_off) != 0) != ((state & item_unavailable) != 0);
    return one_top_bit || (state & 0x0F) == 5;
}

Result<bool> lit_item_dim(const ListState& list, const ItemMarks& marks) {
    if (!list.lit) return Error::bad_input(std::string(none_lit));
    return item_dim(marks[list.item % marks.size()]);
}

bool item_below_dim(const ItemMarks& marks, std::uint8_t item) {
    if (item >= marks.size()) return true;
    const std::uint8_t below = panel_neighbour_table[item].down;
    // An item with nothing under it has 255 here, which fails the size check and so counts as dim.
    return below >= marks.size() || item_dim(marks[below]);
}

}  // namespace zelk::menu::replay_viewer
