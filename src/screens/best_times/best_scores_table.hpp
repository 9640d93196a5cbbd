// The best scores pages: one group of ten best scores of one of the two best scores tables (the
// classes' and overall group, or the arcade levels'), each row its rank, flag, name, car badge and
// score, the player's own rows in the highlight typefaces; and the page with its heading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screens/stages/section_heading.hpp"
#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::screens {

inline constexpr std::string_view no_best_scores_table = "no best scores table";
inline constexpr std::string_view scores_page_past_title = "a best scores page past its title";
inline constexpr std::string_view group_past_five = "a group past the best scores' five";
inline constexpr std::string_view group_past_seven = "a group past the levels' seven";
inline constexpr std::string_view best_name_without_end = "a best entry's name without its end";

using MenuValueReader = std::uint32_t (*)(menu::MenuOwner& menus);

// The event store's selected class and the arcade store's level (the page of its best scores).
std::uint32_t selected_class(menu::MenuOwner& menus);
std::uint32_t arcade_page(menu::MenuOwner& menus);

// Which table and group a page draws and how: the fixed group (value mode 1), else the reader's
// value, else the pages store's page looked up in the page table. The kind word's byte 0 bit 0
// chooses the arcade levels' table, byte 1 stores each row's glyph line in the draw-work store's
// first word, byte 2 draws the rows marked as the player's highlighted.
struct BestScoresChoice {
    std::uint32_t value_mode = 0;
    std::int32_t fixed_group = 0;
    MenuValueReader value_reader = nullptr;
    std::uint32_t glyph_line_offset = 0;
    std::uint32_t kind = 0;
};
inline constexpr std::uint32_t scores_levels = 0x1, scores_line_store = 0x100, scores_highlight = 0x10000;

inline constexpr BestScoresChoice classes_page_choice{0, 0, nullptr, 0, scores_line_store};
inline constexpr BestScoresChoice levels_page_choice{0, 0, nullptr, 0, scores_levels};
inline constexpr BestScoresChoice arcade_scores_choice{0, 0, &arcade_page, 4,
                                                   scores_levels | scores_line_store | scores_highlight};
inline constexpr BestScoresChoice class_scores_choice{0, 0, &selected_class, 0, scores_line_store | scores_highlight};
inline constexpr BestScoresChoice overall_scores_choice{1, 4, nullptr, 0, scores_line_store | scores_highlight};
// The best scores pages' choice by their page: the classes' table below page 5, the levels' from it.
inline constexpr const BestScoresChoice& scores_page_choice(std::uint32_t page) {
    return page < 5 ? classes_page_choice : levels_page_choice;
}

// One drawn row. A name without its NUL inside the row (or longer than 64 bytes) is empty and
// marked.
struct BestScoresRow {
    std::string name;
    bool name_broken = false;
    std::uint32_t score = 0, nationality = 0, car = 0;
    bool highlighted = false, ends = false;
};
// The row of a classes' table row (60 bytes) and of a levels' table row (80 bytes), with its name
// reference (-1 kept in its raw form ends the list).
BestScoresRow best_scores_row_a(std::span<const std::uint8_t> row, const saves::PlayerNameRef& ref);
BestScoresRow best_scores_row_b(std::span<const std::uint8_t> row, const saves::PlayerNameRef& ref);

// "no best scores table" unless the table the kind chooses is loaded.
Status best_scores_table_present(std::uint32_t kind, saves::BestTimesStore& tables);

Status draw_best_scores_table(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables,
                              const BestScoresChoice& choice);

// The page: the heading at (747, 119) in typeface 48 (in event mode 19 the current section's
// title; else text 862 + the selected class, or 866 without the class heading), then the table.
Status draw_best_scores_page(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables,
                             const BestScoresChoice& choice, bool class_heading);

// The best scores pages: the pages store's scores page, drawn with its page's choice (the classes'
// table below page 5, the levels' from it) under the overall heading.
Status draw_best_scores_pages(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables);

}  // namespace zelk::screens
