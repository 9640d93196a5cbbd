// The contact test of the current car against the course's contact faces: the objects and sound
// spots placed at scene points in the nine course cells around the car. A face hits when its
// scene point, or (for the classes that have a shape) one of the points of its object turned and
// scaled into place, lies inside the car's footprint; by its material's contact class a hit then
// places a sound, or puts the car back and pushes it off the object, or does nothing more.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/scene/object_tables.hpp"

namespace zelk::physics {

// The scene's tables the test reads besides the course: the material of each object kind, the
// objects' first points and point counts, the kinds' reach, and where the objects' points begin
// in their table (a 1-based byte address).
struct FaceTables {
    std::array<std::uint32_t, 256> kinds{};
    std::array<std::uint32_t, 256> first_points{};
    std::array<std::uint32_t, 256> point_counts{};
    std::array<std::uint32_t, 256> radii{};
    std::uint32_t points_base = 0;
};

// The tables as the scene's objects hold them: each slot's object number is the material of the
// kind that names the slot, and its greatest horizontal length is the kind's reach.
FaceTables face_tables(const scene::ObjectTables& objects);

inline constexpr std::uint8_t contact_face_mark = 0xFF;
inline constexpr std::uint8_t sound_spot_kind = ';';
inline constexpr std::uint32_t sound_spot_class = 255;
inline constexpr std::uint32_t material_count = 1200;
inline constexpr std::size_t material_class_byte = 28;

inline constexpr std::string_view faces_past_count = "a record whose faces run to -1 or past g_courseFaceCount";
inline constexpr std::string_view kind_past_materials = "an object kind past the 0x4B0 material records";
inline constexpr std::string_view object_past_tables = "an object past 0xFF (the tables' room)";

// Whether a contact class puts the car back (solid), keeps the hit in the car, or has a shape
// whose points are tested when the scene point misses.
constexpr bool solid_class(std::uint32_t c) {
    return c == 1 || c == 5 || c == 6 || c == 9 || c == 10;
}
constexpr bool keeps_hit_class(std::uint32_t c) {
    return c == 1 || c == 5 || c == 6 || c == 10;
}
constexpr bool shaped_class(std::uint32_t c) {
    return c == 5 || c == 6 || c == 8 || c == 9;
}
constexpr bool sound_class(std::uint32_t c) {
    return c == 2 || c == 3 || c == 4 || c == 7 || c == 8;
}

// The test over the nine cells; the first refusal ends it. The tables are the caller's
// (`CallerContext::face_tables`); without them every kind is material 0 of no points.
Status face_contact(StepContext& context);

// The footprint test of point p (three i32) for face n against the current car, with the
// crash record's object offset and class; the crash record keeps the relative, box and turned
// places and the hit point (as i32 in its contact point).
Result<bool> point_hits_car(StepContext& context, const std::array<std::int32_t, 3>& point, std::uint32_t face);
// The face's own scene point through the footprint test, with no object offset.
Result<bool> scene_point_hits_car(StepContext& context, std::uint32_t face);
// Each point of the face's object turned by its heading and tilt and scaled by its size.
Result<bool> object_hits_car(StepContext& context, std::uint32_t scene_point, std::uint32_t face);

// The byte of a turn from the car toward the point, turned half round: the way the car pushes it.
std::int32_t hit_direction(std::int32_t relative_x, std::int32_t relative_z, float factor_a, float factor_b);

// Rewrites face n: byte 9 cleared when asked, byte 17 the value's low byte, byte 18 the hit
// direction's low byte with the value's second byte, byte 19 cleared.
Status touch_face(Session& session, std::uint32_t face, std::uint32_t value, bool clear);

}  // namespace zelk::physics
