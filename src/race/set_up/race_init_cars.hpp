// The race start-up's steps over the eight car blocks after the game-mode set-up: every car's
// message-system defaults, each car made current in turn and given one step, and the damage
// message levels set from the present damage so that none fires at the start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

inline constexpr const char* entry_past_race_state = "a car block entry the race state does not have";
inline constexpr const char* cars_count_outside = "a cars' count of 0 or past 8";

// One message-system default: a field (0..6), its slot (field 6 only) and the value.
struct MessageDefault {
    std::int32_t field;
    std::int32_t slot;
    std::int32_t value;
};
// The defaults in their order, without the end entry.
std::span<const MessageDefault> message_defaults();

// Stores the defaults into every car place's car, then fills the race messages' text buffer.
Status reset_message_slots(Session& session, std::span<const MessageDefault> defaults = message_defaults());

// One row of the damage-message levels: the damage value's field, its level word and the rising
// thresholds (whole percentages).
struct DamageLevelRow {
    std::size_t damage;
    std::size_t level;
    std::array<std::uint8_t, 4> thresholds;
    std::uint8_t count;
};
std::span<const DamageLevelRow> damage_level_rows();
// The level of a damage value: how many thresholds it is above; a NaN counts above them all.
std::uint32_t damage_level(float damage, const DamageLevelRow& row);
// Every car place's level words from its damage values.
Status reset_damage_messages(Session& session);

// The neighbours the single-car init calls, each for the current car; an empty one succeeds.
struct SingleCarOps {
    // Clears the drive record's two 64-bit words of requests before each car's step; none: the
    // race has no drive record.
    std::function<void()> clear_drive_requests;
    std::function<Status()> shown_cars;
    std::function<Status()> drive_computer_car;
    std::function<Status()> computer_car_control;
    std::function<Status()> step_physics;  // empty: one physics step with no caller records
    std::function<Status()> animate_lit_faces;
    std::function<Status()> fill_start_tables;  // empty: the arcade start grid's step
};
Status single_car_init(Session& session, const SingleCarOps& ops);

}  // namespace zelk::race
