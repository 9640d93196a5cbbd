// After a stage: each player's time against the event's best time. A player whose time is not
// above the best time has beaten it, and the time goes into the event's best times with its
// time code. The stages' best times and their record tables are the event flow's: the check
// reaches them through the steps it is given.
#pragma once

#include <cstdint>
#include <functional>

#include "game_data/cheats_store.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::best_time_check {

// The current event's stage record: the event's number among the stages' best times and the
// record's place number.
struct EventRow {
    std::uint32_t event = 0;
    std::uint8_t place = 0;
};

struct BestTimeSteps {
    // Finds the current event's row ("an event past the stages' best times" when it lies past
    // them; the best times' lock refuses a second take from inside its own step).
    std::function<Result<EventRow>()> find_event_row;
    // The event's best time in milliseconds.
    std::function<Result<std::uint32_t>(std::uint32_t event)> best_time;
    // Puts a beating time into the event's best times.
    std::function<Status(std::uint32_t event, const cheats_store::TimeRecord&)> insert;
    // Brings the best times' names up to date after an insertion.
    std::function<Status(std::uint32_t event)> update_names;
};

// Checks the players taking part in index order, each made the current player in turn, and sets
// the event store's beaten flag (of the last player checked) and its flag that best times are to
// be shown (any player's entered: the flow then shows the stage's best times page).
// "a player count of 0 or past 4"; "a player without a name" when a player taking part has a
// name_slot outside 1 to 4. The first error of a step ends the check.
Status check_best_times(Owners& owners, const BestTimeSteps& steps);

}  // namespace zelk::best_time_check
