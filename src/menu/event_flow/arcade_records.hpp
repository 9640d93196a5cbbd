// The arcade's scores and best tables: a stage's score on player 0's result record, the course's
// ten best times (a time not above the last kept one is new) and the level's ten best scores (a
// total not below the last kept one is new), their new marks cleared, and a new row written over
// the last and ordered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::event_flow {

inline constexpr std::size_t course_best_times_table = 4, level_best_scores_table = 3;
inline constexpr std::string_view level_or_stage_past = "an arcade level past 5 or stage past 6";
inline constexpr std::string_view level_past_five = "an arcade level past 5";
inline constexpr std::string_view course_past_best_times = "a course past the best times";
inline constexpr std::string_view current_player_past_three = "a current player past 3";

// The fields of a kept row of the levels' best scores (80 bytes, the name reference at 12).
namespace level_score_row {
inline constexpr std::size_t nationality = 8, car_number = 16, score = 20, score_class = 28, name = 32, new_mark = 64;
}

// The course of a stage of a level: the `event_slot` of record `stage` of the level's stage table
// (stage list A: tables 5, 4, 3, 2, 1, 0).
Result<std::uint32_t> arcade_course(Owners& owners, std::uint32_t level, std::uint32_t stage);

// The place and time bonus the arcade race leaves in the race state (car 1's place and the time
// it had left at the finish).
struct ArcadeRaceResult {
    std::int32_t place = 0, time_bonus = 0;
};
ArcadeRaceResult arcade_race_result(Owners& owners);

// The course's best time (the first of its ten rows: time, the word after the total, car, name
// and the figure after the extra word) into the race's arcade words.
Status arcade_course_best_to_race(Owners& owners);

// The stage's score on player 0's result: position points (N - place) x 1,000 + 1,000, N the
// race set-up's computer car count of the race just run; the player's figure; the score (time
// bonus + figure + position points) added to the total.
void score_stage(Owners& owners);

// `new_best_time` := 1 when the current player's time is not above the last kept time of the
// course (else 0).
Status check_arcade_best_time(Owners& owners);
Status clear_course_marks(Owners& owners);
// The current player's time over the course's last row, then the rows ordered.
Status arcade_enter_best_time(Owners& owners);

// `new_best_time` := 1 when player 0's total is not below the level's last kept score (else 0).
Status check_arcade_best_score(Owners& owners);
Status clear_level_marks(Owners& owners);
// The current player's total over the level's last row, then the rows ordered.
Status arcade_enter_best_score(Owners& owners);

}  // namespace zelk::menu::event_flow
