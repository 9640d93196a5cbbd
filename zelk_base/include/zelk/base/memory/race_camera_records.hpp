// The race camera's records of the physics owner, in the race's cells: the camera words, the
// camera work record that the mode blend fills, the chase settings, the course view's camera
// record that the scene drawing reads and the car point record. The nearest cameras are the
// checkpoint tables'; the camera block is the Session's view block.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::race {

// A half of the mode blend: the current mode (A) or the mode switched to (B).
struct CameraHalf {
    std::int32_t heading = 0, roll = 0, pitch = 0;
    std::array<float, 3> anchor{}, offset{}, turns{}, ease{};
    std::int32_t copied = 0, zoom = 0;
};

// The camera work record. Ease factors in the order pitch, heading, roll.
struct CameraWork {
    float default_zoom = 384.0f;
    float zoom_from = 2000.0f, zoom_to = 384.0f;
    float distance_from = 11.1f, distance_to = 3.5f;
    std::array<std::int32_t, 3> offset{};
    std::uint32_t target_heading = 0, target_roll = 0, target_pitch = 0;
    std::array<std::int32_t, 3> anchor{};
    std::array<float, 3> ease{};
    std::int32_t zoom_word = 0;
    CameraHalf a, b;
    std::int32_t pitch_low = 0, pitch_high = 0, pitch_step = 0;
};

// The chase settings: offset y and z of records 4, 5 and 6, then their first offset turn; the
// second set serves the split-screen mode 2.
struct CameraSettings {
    std::array<std::array<float, 7>, 2> sets{{{1.253f, -5.75f, 2.245f, -7.375f, 3.238f, -9.0f, 0.015625f},
                                              {0.25f, -6.75f, 0.4625f, -8.375f, 0.675f, -10.0f, 0.023f}}};
};

// The race's camera words.
struct RaceCameraWords {
    float shake_amount = 0.0f, shake_offset = 0.0f;
    std::array<float, 3> displacement{};  // y is the shake amount
    std::uint32_t seed = 0;
    float ease_factor = 0.0f;
    std::uint32_t heading_step = 0;
    std::uint32_t probes = 0, finds = 0, hint_hits = 0;
    std::uint32_t split_mode = 0;
};

// What the scene drawing reads of the camera.
struct CourseViewCamera {
    std::array<std::int32_t, 3> car_position{};
    std::uint32_t car_heading = 0;
    std::int32_t offset_length = 0;
    std::uint32_t view_flags = 0;
};

// The race camera's records together, with the physics record's in-car height and the two
// switches the camera step reads (no shake, a camera cut).
struct RaceCameraRecords {
    RaceCameraWords words;
    CameraWork work;
    CameraSettings settings;
    CourseViewCamera course_view;
    std::array<std::int32_t, 3> car_point{};
    float in_car_height = 0.0f;
    bool shake_off = false, camera_cut = false;
};

}  // namespace zelk::race
