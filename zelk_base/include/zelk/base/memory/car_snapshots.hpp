// The car snapshots: while a race frame is drawn, every part of the drawing reads the cars
// through one fixed copy of chosen car block words, taken at the start of the frame into the
// Session's snapshot table and marked absent at its end. With ZELK_FRAME_VIEW_CHECK set, the end
// reports every snapshot field that the drawing changed in a car block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::frame_view {

// The fields of a CarSnapshot in the order the frame-view check compares them: the name, the
// field's offset in the snapshot, its width in bytes and the car block offset it copies.
#define ZELK_CAR_SNAPSHOT_FIELDS(X)         \
    X(car_kind, 328, 4, 48)                 \
    X(crash_matrix, 0, 64, 152)             \
    X(car_inverse_matrix, 64, 64, 1844)     \
    X(camera_view, 332, 4, 1480)            \
    X(camera_switch_share, 336, 4, 1500)    \
    X(option_bits, 340, 4, 440)             \
    X(parts_present, 344, 4, 524)           \
    X(driver_kind, 492, 1, 3394)            \
    X(lights_on, 500, 1, 3367)              \
    X(camera_mode_is_2_or_3, 501, 1, 3387)  \
    X(view_covered, 502, 1, 3391)           \
    X(electrics_damage, 348, 4, 640)        \
    X(engine_speed, 352, 4, 368)            \
    X(engine_sound_speed_int, 356, 4, 2068) \
    X(gear, 360, 4, 364)                    \
    X(checkpoint, 364, 4, 128)              \
    X(car_heading, 368, 4, 1832)            \
    X(stage_time, 372, 4, 112)              \
    X(time_left, 376, 4, 116)               \
    X(run_ticks, 380, 4, 36)                \
    X(splits_passed, 384, 4, 120)           \
    X(split_times, 128, 64, 228)            \
    X(split_gaps, 388, 28, 1908)            \
    X(pace_gaps_eased, 304, 8, 1400)        \
    X(mode2_place, 416, 4, 1436)            \
    X(false_start_count, 420, 4, 40)        \
    X(car_event_position, 424, 4, 3300)     \
    X(car_event_count, 428, 4, 3292)        \
    X(car_event_codes, 192, 32, 3260)       \
    X(two_car_place, 432, 4, 3304)          \
    X(eased_value, 436, 4, 3324)            \
    X(step_clock, 440, 4, 24)               \
    X(tyre_change_state, 444, 4, 484)       \
    X(light_colour, 448, 4, 460)            \
    X(start_slot_value, 452, 4, 2060)       \
    X(drive_speed_a, 456, 4, 336)           \
    X(drive_speed_b, 460, 4, 340)           \
    X(brake, 464, 4, 1412)                  \
    X(electrical_failures, 493, 7, 3375)    \
    X(steer_angle_visual, 468, 4, 1432)     \
    X(driven_wheel_turns, 312, 8, 400)      \
    X(wheel_spring_force, 224, 16, 1656)    \
    X(wheel_squeeze, 240, 16, 1352)         \
    X(skid_grip, 320, 8, 3204)              \
    X(wheel_ground_x, 256, 16, 3156)        \
    X(wheel_ground_height, 272, 16, 3172)   \
    X(wheel_ground_z, 288, 16, 3188)        \
    X(surface_noise_a, 472, 4, 1640)        \
    X(surface_noise_b, 476, 4, 1644)        \
    X(position, 480, 12, 216)

struct SnapshotField {
    std::string_view name;
    std::size_t at, width, car_at;
};

#define ZELK_SNAPSHOT_ROW(name, at, width, car_at) SnapshotField{#name, at, width, car_at},
inline constexpr SnapshotField snapshot_fields[] = {ZELK_CAR_SNAPSHOT_FIELDS(ZELK_SNAPSHOT_ROW)};
#undef ZELK_SNAPSHOT_ROW

// Named offsets of the fields in a snapshot record: snapshot_at::gear and so on.
namespace snapshot_at {
#define ZELK_SNAPSHOT_OFFSET(name, at, width, car_at) inline constexpr std::size_t name = at;
ZELK_CAR_SNAPSHOT_FIELDS(ZELK_SNAPSHOT_OFFSET)
#undef ZELK_SNAPSHOT_OFFSET
}  // namespace snapshot_at

using CarSnapshot = Image<snapshot::record_size>;

inline constexpr std::string_view snapshot_absent = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view car_past_blocks = "a car past the blocks";

// Copies the fields of every car block into the table; the table becomes present.
void take_car_snapshots(Session& session);

// Marks the table absent; with the check on and the table present before, writes one program
// log line for each car whose snapshot fields the drawing changed in its block:
// "frame_view: the drawing changed car {n}'s {field}, {field}".
void end_car_snapshots(Session& session, bool check);
// As above, with the check taken from ZELK_FRAME_VIEW_CHECK (set, whatever its value), read once.
void end_car_snapshots(Session& session);
bool frame_view_check();

// Whether a snapshot table (live, or a worker's plain copy) is present.
bool snapshots_present(ImageCRef<snapshot::table_size> table);
// Car n's record of a table: the absent table and a car of 8 or more are refused.
Result<ImageCRef<snapshot::record_size>> snapshot_in(ImageCRef<snapshot::table_size> table, std::uint32_t car);
// A copy of car n's record of the live table, under a shared borrow.
Result<CarSnapshot> car_snapshot(Session& session, std::uint32_t car);

}  // namespace zelk::race::frame_view
