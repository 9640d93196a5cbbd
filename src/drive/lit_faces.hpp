// The course objects that cars have touched, moved one step in every drive step: a sound spot
// counts down, a post wobbles, a sign tips over, a board turns and falls flat, a loose object
// slides. The state lives in bytes 9, 17 and 19 (and the slide's offsets at 48, 52 and 56) of the
// 64-byte course face; a face whose animation has ended leaves the list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "physics/ground.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/lit_face_list.hpp"

namespace zelk::drive {

inline constexpr std::string_view lit_faces_past = "more than 0x100 lit faces (past g_litFaces)";
inline constexpr std::string_view lit_face_past_count = "a lit face past g_courseFaceCount";

using LitFaces = sections::LitFaceList;

struct LitFaceContext {
    CourseTables& course;
    std::uint32_t course_face_count = 0;
    // A scene point (x, y, z); the contact class of an object kind; the ground search.
    std::function<Result<std::array<std::int32_t, 3>>(std::uint32_t point)> scene_point{};
    std::function<Result<std::uint8_t>(std::uint8_t kind)> contact_class{};
    std::function<Result<bool>(physics::GroundQuery&)> search{};
    // The plan point (0, d) turned by a 32-bit angle, as integers.
    std::function<std::array<std::int32_t, 2>(std::int32_t d, std::uint32_t angle)> turn{};
    std::int32_t car0_x = 0, car0_z = 0;
    std::uint32_t car0_probe_face = 0xFFFFFFFF;
};

// The animation steps of a face whose anchor is (x, z): 17 beside car 0 down to 1 at 131,072
// units and beyond.
std::uint32_t animation_steps(std::int32_t x, std::int32_t z, std::int32_t car_x, std::int32_t car_z);

// One run over the listed faces.
Status animate_lit_faces(LitFaces& list, const LitFaceContext& context);

}  // namespace zelk::drive
