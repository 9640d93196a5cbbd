// The class times page: one page of up to ten entries of one class of the rally standings, from
// a first entry of that class, each with its place, name, total time and gap to the class leader,
// the highlighted player's entry lit. The standings table is walked and copied under its lock
// (which refuses a step of its own thread), and never held while drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::class_times {

inline constexpr std::string_view page_past_list = "a page that starts past the list (the original reads on)";
inline constexpr std::string_view list_without_end = "a list without its end in 0x400 entries";
inline constexpr std::string_view no_players_name = "a player's name that is no player's name";
inline constexpr std::uint32_t gap_text = 1401;

// What the page shows: the class, the first entry of the class (counted from 1), the player whose
// entry is lit and whether times show their hours.
struct ClassTimesChoice {
    std::int32_t standing_class = 0;
    std::uint32_t first = 1;
    std::int32_t highlighted_player = 0;
    bool hours = false;
};

// A row as the page draws it: the name as a text id or as bytes, the place, the total, the
// nationality and car number the two glyphs come from, and whether it is lit.
struct ClassTimesRow {
    bool name_by_id = false;
    std::uint32_t name_id = 0;
    std::string name;
    std::uint32_t place = 0;
    std::int32_t time = 0, nationality = 0, car_number = 0;
    bool highlighted = false;
};

// The page's rows (the entries of the class from the first one, ten at most; a class whose
// entries reach the list's end gives the rows before it) and the class leader's total.
struct ClassTimesPage {
    std::vector<ClassTimesRow> rows;
    std::int32_t leader_time = 0;
};
Result<ClassTimesPage> class_times_page(Owners& owners, const ClassTimesChoice& choice);

// Draws the rows from y 240, each row 25 below the y its name's drawing answered.
Status draw_class_times_rows(DrawContext& context, const ClassTimesPage& page, bool hours);

}  // namespace zelk::screens::class_times
