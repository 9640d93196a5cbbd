// Byte positions of the current-car fields that the race rules of the physics step keep: the
// run state, the race clock, the arcade time, the splits, the stop counters and the notices.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::physics::car {
inline constexpr std::size_t car_state = 8;        // i32: 2 once the run has ended after finishing
inline constexpr std::size_t car_state_next = 12;  // i32
inline constexpr std::size_t false_start_hold = 40;  // i32: steps left in a false-start hold
inline constexpr std::size_t race_time = 112;      // i32: steps
inline constexpr std::size_t time_left = 116;      // i32: arcade time left in steps
inline constexpr std::size_t splits_passed = 120;  // u32
inline constexpr std::size_t breakdown_count = 136;  // i32: stopped steps after a breakdown
inline constexpr std::size_t time_up_count = 140;    // i32: stopped steps after the time ran out
inline constexpr std::size_t splits_counted = 148;   // u32
inline constexpr std::size_t race_time_gate = 484;   // i32: the race time counts while 0 or -1
inline constexpr std::size_t stray_count = 492;      // i32
inline constexpr std::size_t notice = 1608;
inline constexpr std::size_t notice_word_2 = 1612;
inline constexpr std::size_t notice_shown = 1616;
inline constexpr std::size_t notice_time = 1620;   // 0: no limit, -1: until replaced
inline constexpr std::size_t notice_place = 1624;
inline constexpr std::size_t split_field_word = 1908;
inline constexpr std::size_t gear_at_start = 3366;  // byte
inline constexpr std::size_t broken_down = 3374;    // byte
inline constexpr std::size_t notice_on = 3388;      // byte
}  // namespace zelk::physics::car

namespace zelk::physics::notices {
inline constexpr std::int32_t time_up = 199;
inline constexpr std::int32_t finished = 200;
inline constexpr std::int32_t split_bonus = 201;
inline constexpr std::int32_t restarted = 202;
inline constexpr std::int32_t false_start = 204;
inline constexpr std::int32_t lasting = 206;
}  // namespace zelk::physics::notices
