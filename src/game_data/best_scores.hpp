// The best scores: five groups of ten rows in rank order, the best first (groups 0..3 the classes'
// stage-points totals, group 4 the championships' overall totals), and a player entered into a
// group over its last row, rising in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::best_score_row {
// The fields of a kept 60-byte row (the name slot's name reference held typed before them): the
// number of the player who entered it (0 none), nationality, car number, class, the highlight
// (1: entered in the last championship), the 32-byte name and the score.
inline constexpr std::size_t player = 4, nationality = 8, car_number = 12, score_class = 16, highlight = 20,
                             name = 24, score = 56;
inline constexpr std::size_t rows_per_group = 10, groups = 5;
}  // namespace zelk::best_score_row

namespace zelk::names_store {

inline constexpr std::size_t best_scores_table = 1;
inline constexpr std::uint32_t overall_group = 4;
inline constexpr std::string_view player_past_three = "a current player past 3 or missing";
inline constexpr std::string_view no_group_or_name = "no best-score table, a group past 4 or no name";

saves::TypedTable& best_scores(Owners& owners);

// The lowest score a group keeps: its last row's.
Result<std::int32_t> lowest_score(Owners& owners, std::uint32_t group);

// Player p (0..3) over the last row of its class's group (or of group 4 when `overall`) with the
// score given: its number p + 1, the highlight 1, nationality, car number, class, the name of its
// name slot and the score; then one pass up from the last row, where a row whose score is at
// least the one above changes places with it (all but the name reference).
Status enter_best_score(Owners& owners, std::uint32_t p, bool overall, std::int32_t score);

}  // namespace zelk::names_store
