// The menus' own records, one of 32 bytes a menu: a 64-bit 0, the menu's three figures (45, 784
// and 48 for most menus), its built-in text number (0: none) and a -1 word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "menu_state/static_menus.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::menu {

namespace menu_record {
inline constexpr std::size_t size = 32;
inline constexpr std::size_t zero_word = 0;  // 64 bits
inline constexpr std::size_t first_figure = 8, second_figure = 12, third_figure = 16;
inline constexpr std::size_t text_number = 20;
inline constexpr std::size_t end_word = 24;  // -1
}  // namespace menu_record

using MenuRecord = Image<menu_record::size>;
using MenuRecords = std::array<MenuRecord, menu_count>;

// The records as the owner starts with them. Menu m (1 to 99) differs from the rest only where
// its row below says so.
MenuRecords built_in_menu_records();

}  // namespace zelk::menu
