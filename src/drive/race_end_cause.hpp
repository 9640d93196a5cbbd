// What the log says when a race ends: one line naming the rule that ended it, so a race that
// stops by itself (a car broken down, its time up, every player finished) can be told from its log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zelk/base/memory/session.hpp"

namespace zelk::drive {

// How a player's car stands when the race ends without the quit question: "finished", "broken
// down (retired)", "out of time", or "stopped" for a run state no rule names.
std::string stopped_car_cause(Session& session, std::uint32_t car);

// "drive::race_loop: the race ends: " and the player cars' causes ("car 0 broken down
// (retired)"), the chosen car alone when one is given.
void log_players_done(Session& session, std::optional<std::uint32_t> chosen);

// "drive::race_loop: the race ends: " and `cause`.
void log_race_end(std::string_view cause);

}  // namespace zelk::drive
