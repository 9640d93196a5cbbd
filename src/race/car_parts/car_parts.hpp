// The car parts records of a race frame: after the frame has taken its car snapshots, each
// car's snapshot and car model give the four wheel transforms (turned by the wheel spin and,
// for the front wheels, the steering), the car's matrices and the bytes that say which optional
// parts and lights the car drawing shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::race {

inline constexpr std::size_t snapshot_size = 504;
inline constexpr std::size_t parts_record_size = 480;
inline constexpr std::size_t model_record_size = 308;
inline constexpr std::size_t car_frame_size = 384;
inline constexpr std::size_t wheel_record_size = 532;

inline constexpr std::string_view no_race_cars = "no race cars, more than eight, or one without its block";
inline constexpr std::string_view snapshot_outside_drawing = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view model_past_records = "a car model past the 34 records";
inline constexpr std::string_view axle_scaling_faults = "a car model whose axle scaling would fault";

// What the step reads.
struct CarPartsInputs {
    std::uint32_t car_count = 0;
    std::array<std::uint32_t, 8> car_places{};  // car block handles, 0 none
    std::span<const std::uint8_t> snapshots;    // 8 x 504 bytes; absent when byte 502 holds 2
    std::span<const std::uint8_t> models;       // 34 x 308 bytes
    float light_floor = 0.0f;                   // the physics record's lower bound
    float light_limit = 0.0f;                   // the Session float compared with snapshot byte 348
    std::array<std::uint32_t, 2> masks{};       // the views owner's two mask words
    std::span<const std::uint8_t> engine;      // the engine tables, the sine table among them
};

// The words the step gives a car block.
struct CarBlockWords {
    std::uint32_t steering = 0;  // the block's word at byte 2064
    std::uint32_t mask = 0;      // at byte 2072
};

// What the step writes.
struct CarPartsOutputs {
    std::span<std::uint8_t> parts;  // 8 x 480 bytes, record k for car block k
    Image<car_frame_size>& car_frame;
    Image<wheel_record_size>& wheels;
    x87::Matrix4& drawing_matrix;  // the car drawing record's matrix at its byte 256
    std::array<CarBlockWords, 8>& blocks;
};

// 16.16 of thousandths: v 65,536 / 1,000 truncated; refused outside -32,768,000 .. 32,767,999.
Result<std::int32_t> axle_scale(std::int64_t v);

// The axle values of a car model record: the half track, the front and rear axles' z and the
// axle height, in 16.16.
struct AxleValues {
    std::int32_t half_track = 0, front = 0, rear = 0, height = 0;
};
Result<AxleValues> axle_values(std::span<const std::uint8_t> model);

// The car parts of every car of the race; a refused car leaves the cars before it written.
Status car_parts(const CarPartsInputs& in, CarPartsOutputs& out);

}  // namespace zelk::race
