// Loading the objects of the object list into their slots: each object file read into the object
// buffer by its number, the distinct texture words of the course's objects listed, the whole
// object read into slots below 80, and each car's object cut into its part slots by the part
// masks of its model.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene {

inline constexpr std::string_view no_faces_file = "an object's file of no faces";
inline constexpr std::string_view too_many_textures = "more textures than the list holds";
inline constexpr std::string_view list_leaves_records = "a texture list that leaves the slots' records";
inline constexpr std::string_view points_room_without_memory = "room for the objects' points without memory";
inline constexpr std::int32_t object_y_offset = 45875;

// The car model of an object number (the pair n, n + 1 of each model's object); 34 for none.
std::uint32_t model_of_object(std::uint32_t number);

// The part masks of a car model, from its model record.
struct CarPartMasks {
    std::uint32_t a = 0, b = 0, c = 0, d = 0, e = 0, g = 0, h = 0, l = 0, m = 0, o = 0, r = 0;
    std::uint32_t body() const { return ~a - b - c - d; }
};
Result<CarPartMasks> car_part_masks(Session& session, std::uint32_t model);

Status list_object_textures(Session& session, SceneOwner& scene);

}  // namespace zelk::scene
