// A car's part of the marks settings as the car pass and its emitters see it, and what they read
// of the car parts store: the car's matrix (orientation rows and position) and its vector.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/marks_settings.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

inline constexpr std::string_view car_record_without_block = "a car record without its block";
inline constexpr std::string_view null_car_or_matrix = "a null g_marksCar or matrix";

using CarMarks = ImageRef<marks_settings::car_part_size>;
using CarMarksC = ImageCRef<marks_settings::car_part_size>;
using WheelContact = Image<marks_settings::contact_size>;

// The car's 4 x 4 matrix, the ring object of its car-parts record (a zero handle or no car-parts
// store: "a ring entry without its object"); and the car's vector (the record's first three f32;
// a zero handle: "a car record without its block"). A word that names no car block is refused.
Result<x87::Matrix4> car_matrix(Session& session, std::uint32_t handle);
// The matrix where a car record's block must be there: a zero handle is "a car record without its
// block" before the ring object is read.
Result<x87::Matrix4> car_block_matrix(Session& session, std::uint32_t handle);
Result<std::array<float, 3>> car_vector(Session& session, std::uint32_t handle);

// Whether the handle names a car block (0: no; a word that names none is refused).
bool names_car_block(Session& session, std::uint32_t handle);

// The emitters' random step: x -> 197 x + 93, wrapping on 32 bits.
constexpr std::int32_t next_draw(std::int32_t x) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * 197u + 93u);
}

// i itself, or the end of the program for an index of `len` or more ("index out of bounds").
std::size_t bounded(std::size_t i, std::size_t len);

// Contact k's record (0..3 the wheels, 4 the fifth) and its write-back.
WheelContact contact_of(CarMarksC car, std::size_t k);
void put_contact(CarMarks car, std::size_t k, const WheelContact& contact);

// Three f32 of the record from `at`.
std::array<float, 3> triple(CarMarksC car, std::size_t at);
void put_triple(CarMarks car, std::size_t at, const std::array<float, 3>& v);

}  // namespace zelk::effects
