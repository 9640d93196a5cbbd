// The players' results page after a stage or rally of one to four players on one machine: the
// players in finishing order, each with place label, flag, name, car badge, time, gap to the
// first, the top speed digit by digit in fixed cells and, on the stage's page, a figures column;
// under the stage's title and stage line. Nothing is drawn until every row has been gathered.
#pragma once

#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view row_offset_past_players = "a row's offset past the four players";
inline constexpr std::string_view row_player_unnamed = "a row's player without its name";
inline constexpr std::string_view speed_spaced_refused = "a speed draw_spaced_number refuses";
inline constexpr std::string_view spaced_digits_name = "the spaced digits";

// What tells the two pages apart: the columns' shift, whether the first row takes every time past
// 3,599,999 as no time (else only 3,600,000), and whether the figures column shows.
struct PlayersResultsLayout {
    std::int32_t shift = 0;
    bool first_row_past_ten_hours = false;
    bool figures = false;
};
inline constexpr PlayersResultsLayout stage_players_results{0, true, true};      // opcode 54
inline constexpr PlayersResultsLayout time_trial_players_results{30, false, false};  // opcode 69

Status draw_players_results(DrawContext& context, Owners& owners, const PlayersResultsLayout& layout);

}  // namespace zelk::screens
