// The race's inline cells of the Session: records of the race's variables, each behind its own
// borrow flag, with the byte layout of each record. The race reaches them only through its
// owners' accessors (zelk/core/race/owners.hpp), so a borrow conflict names the accessor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::race {

// The race settings: the four players' cars' mud and splash counts, checkpoints, ticks, the
// split mode and, last, the pause byte.
namespace settings_cell {
inline constexpr std::size_t mud_to_add = 0;        // four words, a to d
inline constexpr std::size_t splashes_to_add = 16;  // four words
inline constexpr std::size_t mud_on_car = 32;       // four words
inline constexpr std::size_t splashes_on_car = 48;  // four words
inline constexpr std::size_t checkpoints = 64;
inline constexpr std::size_t race_ticks = 68;
inline constexpr std::size_t split_mode = 72;
inline constexpr std::size_t paused = 76;  // byte
inline constexpr std::size_t size = 80;
}  // namespace settings_cell

// The race view cell: view switches, the views' cars (car-block handles or 0), the counts, the
// race's own option value and g_currentCar.
namespace view_cell {
inline constexpr std::size_t view1_on = 0;
inline constexpr std::size_t view2_on = 4;
inline constexpr std::size_t view1_car = 8;
inline constexpr std::size_t view2_car = 12;
inline constexpr std::size_t lamps_wanted = 16;
inline constexpr std::size_t after_credits = 20;
inline constexpr std::size_t view_switch = 24;
inline constexpr std::size_t car_count = 28;
inline constexpr std::size_t players = 32;
inline constexpr std::size_t views = 36;
inline constexpr std::size_t race_option = 40;
inline constexpr std::size_t current_car = 44;
inline constexpr std::size_t size = 48;
}  // namespace view_cell

// The front end's race settings (the race state store): the race-settings option word as an
// enumeration (tag 0: the value 0, tag 1: the value 1, tag 2: the carried value), the wanted
// players and split mode, the overlay's steering, the event's mode and the players' start data.
namespace state_cell {
inline constexpr std::size_t race_settings_tag = 0;
inline constexpr std::size_t race_settings_value = 4;
inline constexpr std::size_t players_wanted = 8;
inline constexpr std::size_t split_mode_wanted = 12;
inline constexpr std::size_t steering = 16;
inline constexpr std::size_t event_mode = 20;
inline constexpr std::size_t start_data = 24;  // four players' records of 16 bytes
inline constexpr std::size_t size = 88;
}  // namespace state_cell

// The race set-up record: start tables, arcade places, the view share (3,120 bytes).
namespace setup_cell {
inline constexpr std::size_t size = 3120;
}

// The error list (the Session's error_list, which the level load reads from the stage's files):
// 256 records of 32 bytes (u32, f32, f64, u32, two words, u32 flag).
namespace error_list {
inline constexpr std::size_t record_size = 32;
inline constexpr std::size_t record_count = 256;
inline constexpr std::size_t size = record_size * record_count;
}  // namespace error_list

// The tyre-change record: the holder's 32-byte name, then the time word.
namespace tyre_change {
inline constexpr std::size_t holder = 0;
inline constexpr std::size_t time = 32;
inline constexpr std::size_t size = 36;
}  // namespace tyre_change

// The course cell: the car light table (34 records of 36 words), then the split car time.
namespace course_cell {
inline constexpr std::size_t light_record_words = 36;
inline constexpr std::size_t light_record_size = light_record_words * 4;
inline constexpr std::size_t light_table = 0;
inline constexpr std::size_t light_table_size = 34 * light_record_size;  // 4,896
inline constexpr std::size_t split_car_time = light_table_size;
inline constexpr std::size_t size = light_table_size + 4;
}  // namespace course_cell

using SettingsRecord = Image<settings_cell::size>;
using ViewRecord = Image<view_cell::size>;
using StateRecord = Image<state_cell::size>;
using SetupRecord = Image<setup_cell::size>;
using TyreChangeRecord = Image<tyre_change::size>;
using CourseRecord = Image<course_cell::size>;

struct RaceCells {
    InlineSection<SettingsRecord> settings;
    InlineSection<ViewRecord> view;
    InlineSection<StateRecord> state;
    InlineSection<SetupRecord> setup;
    InlineSection<TyreChangeRecord> tyre_change;
    InlineSection<CourseRecord> course;
    // Set by the race frame step to whether the race shows more than two views.
    std::uint8_t more_than_two_views = 0;
};

}  // namespace zelk::race
