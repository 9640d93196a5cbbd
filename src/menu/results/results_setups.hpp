// The places and stage scores of a stage driven by two to four players: the players ranked by
// their times or by their totals, and each player's time bonus against the stage's target time,
// position points and figure added to the player's total.
#pragma once

#include <array>
#include <cstdint>

#include "menu_state/stores.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu {

// What the scores read of a player's record.
struct StageRun {
    std::int32_t time = 0, figure = 0;
};
using StageRuns = std::array<StageRun, 4>;

// Place p (1..15) earns 21,000 - 1,000 p; place 0 earns nothing.
inline constexpr std::uint32_t points_places = 16;
std::int32_t position_points(std::uint32_t place);

// The four players in place order, the better value first: with `by_scores` the totals after the
// stage (higher is better), else the times (lower is better). Equal values put the
// higher-numbered player first.
std::array<std::uint32_t, 4> rank_order(const ResultsStore& results, const StageRuns& runs, bool by_scores);

// The finishing order and every player's place into the results; the draw-work store's first
// word becomes 3.
void rank_players(ResultsStore& results, DrawWorkStore& work, const StageRuns& runs, bool by_scores);

// The stage scores of `player_count` (2..4, else "a player count off 2 to 4") players against the
// target time: two players are placed by their times (a tie to player 0), three or four keep the
// places `rank_players` gave. A place of 16 or more: "a position past the points table", and
// nothing is written.
Status score_stage(ResultsStore& results, const StageRuns& runs, std::uint32_t player_count, std::int32_t target);

// The same over the owners: the players' records, and for the scores the target time (`race_stage`)
// of the event's stage record (the event store's stage group, stage and record index).
void rank_players(Owners& owners, bool by_scores);
Status results_setups(Owners& owners, std::uint32_t player_count);

}  // namespace zelk::menu
