// The race camera of a player's car, once per physics step: the shake of the chase modes, the low
// switch to mode 4 near the ground, the in-car anchors from the car model, the trackside cameras
// that look at the car from a camera point of the course, the timed switch between modes and the
// blend of the two modes' records, the modes' animated turns and eased zoom, and then the camera
// kept over and above the ground.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "physics/course/camera_records.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::string_view car_kind_past = "a car kind past the 34 light records";
inline constexpr std::string_view checkpoint_past_cameras = "a checkpoint past the nearest cameras";
inline constexpr std::string_view camera_past_list = "a camera past the replay cameras";
inline constexpr std::string_view camera_mode_past = "a camera mode past 0x33 (the table's room)";

inline constexpr std::uint32_t nearest_camera_entries = 5146;
inline constexpr std::uint32_t camera_list_entries = 1024;

// One ground probe under the camera: whether ground was found, its face and height.
struct CameraGround {
    bool found = false;
    std::uint32_t face = 0;
    std::int32_t height = 0;
};

// What the camera step reads and writes besides the car.
struct CameraContext {
    RaceCameraWords& words;
    CameraWork& work;
    const CameraSettings& settings;
    camera_block::Image block;
    CourseViewCamera& course_view;
    std::array<std::int32_t, 3>& car_point;
    // The 34 car models' first 11 words, and the physics record's in-car height.
    std::span<const std::array<std::uint32_t, 11>> car_models{};
    float in_car_height = 0.0f;
    // The checkpoint tables' two nearest-camera tables: of checkpoint n (below 5,146) of list l,
    // its camera's index into the list; and the two camera lists: of camera i (below 1,024), its
    // course record.
    std::function<std::uint32_t(std::size_t list, std::uint32_t checkpoint)> nearest{};
    std::function<std::uint32_t(std::size_t list, std::uint32_t camera)> camera_record{};
    // The scene point of a course record (a camera point or a checkpoint's), its failure fatal.
    std::function<std::array<std::int32_t, 3>(std::uint32_t record)> course_point{};
    // The course record of checkpoint c.
    std::function<std::uint32_t(std::uint32_t checkpoint)> checkpoint_record{};
    // The ground search at a plan point from a hint face (faces of flag 64 passed over).
    std::function<Result<CameraGround>(std::int32_t x, std::int32_t z, std::uint32_t hint)> search{};
    // A pair (a, b) turned by a binary angle through the engine sine table, in f32.
    std::function<void(float pair[2], std::uint32_t angle)> turn{};
    // Waits for this thread's turn at the shared random seed.
    std::function<void()> wait_for_turn{};
    bool shake_off = false;
    bool camera_cut = false;
};

// The race's camera records, the physics owner's cell of the race (Session::race.race_camera);
// the drive step hands them to the physics step.
using RaceCamera = race::RaceCameraRecords;

// The engine angle of atan2(y, x) in radians: a 28-bit angle (NaN or out of range 0x80000000).
std::int32_t engine_angle(double radians);

// The race camera of the current car.
Status update_camera(CameraContext& context, CarImage car);

}  // namespace zelk::physics
