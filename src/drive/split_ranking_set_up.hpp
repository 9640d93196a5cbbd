// The race set-up's filling of the split ranking record, once the level load has left the split
// list and before the first car step: the ranking mode of the race, the reference run's time at
// each split, the field of 90 and the course's split count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "owners/owners.hpp"
#include "physics/course/split_ranking.hpp"

namespace zelk::drive {

struct OwnedRace;

// What the ranking mode depends on.
struct RankedRace {
    bool league = false;          // the race settings' league switch
    std::uint32_t game_mode = 0;  // the race settings' game mode
    bool credits = false;         // the credits race
};

// The ranking mode of a race. No game data gives it; the project's choice: the credits race ranks
// nothing (0); a league race ranks against the league (3), which the settings copy took from the
// start entries; the arcade (game mode 2) takes the place it keeps in the first car block (2);
// every other race ranks against the field of 90 (1). A replay playing back ranks as the race it
// recorded did, by the settings the replay gives back: the places it notes in the cars' split
// times are part of the car states that the play-back checks every second.
std::int32_t ranking_mode(const RankedRace& race);

// The reference run's time at each split: the stage's best time shared out by the splits'
// distances along the best line (`distances[s]` from the line's start; the last of them is the
// finish's), so the finish gets the whole of it. A finish at no distance gives every split the
// whole time. Splits past the distances, or past the record's 64, get 0.
std::array<std::uint32_t, 64> reference_split_times(std::uint32_t best_time, std::span<const std::int64_t> distances);

// The stage's best time among the start entries that the best-times store's table 0 holds (the
// rally's times copy the stage's best rows there), or 0 when none holds a time or the table is
// not there.
std::uint32_t best_start_entry_time(saves::BestTimesStore* store);

// The race's driver table, the field of 90 a car's splits rank against, from the stage's four
// class times (the fastest class's first), the project's choice: driver i has the driver name
// text 1445 + i and logo i mod 23, as the default field's, and a stage time spread evenly from the
// fastest class's time (driver 0) to the slowest's (driver 89), so that a car on the stage's own
// pace places among them. None when the class times go the wrong way or a class takes no time.
std::optional<std::array<physics::FieldDriver, physics::field_size>> stage_field(const std::array<std::int32_t, 4>& class_times);

// Fills the race's split ranking record from the race settings, the split record, the best line,
// the best-times store and the event's stage record (its field, when its class times give one). A race whose reference run takes no time (no best time, and a field
// whose leader takes none either) ranks nothing.
void fill_split_ranking(physics::SplitRanking& ranking, Owners& owners);

}  // namespace zelk::drive
