// Putting read object shapes into the objects' tables: their points and normals into the points
// memory, their faces into the faces memory with the face index naming each, the slot's measure,
// and the room check made after each slot's work.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/scene/object_shape.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene {

inline constexpr std::string_view object_damaged = "An object file of the game is damaged (see zelk.log).";
inline constexpr std::string_view no_object_memory = "a slot past the tables, or no memory for the objects";
inline constexpr std::string_view shape_does_not_fit = "a shape that does not fit the objects' memory";
inline constexpr std::string_view slot_past_tables = "an object's slot past the tables";
inline constexpr std::string_view points_without_memory = "points without their memory, or too many";

// The reader over the object buffer; a refusal logs "files: the object file of slot N is
// damaged: …" and answers "An object file of the game is damaged (see zelk.log)." (Recoverable).
Result<ShapeAnswer> read_slot_shape(std::span<const std::uint8_t> buffer, std::uint32_t slot,
                                    const ShapeSelect& select, bool centre);

// Adds the answer to the slot; when the read was asked to centre, the slot is measured too.
Status add_object_shape(Session& session, SceneOwner& scene, const ShapeAnswer& answer, std::uint32_t slot);

// The slot's centre and half size, from the given bounds or from its points (which are then moved
// by the centre).
Status measure_object(Session& session, SceneOwner& scene, std::uint32_t slot,
                      const std::optional<ShapeBounds>& bounds);

// Nothing when there is room, else the coded error: 0x80600011 "out of object poly memory",
// 0x80600010 "out of object point memory", 0x80600012 "out of poly ptr space - max 40960".
std::optional<Error> room_check(Session& session, const SceneOwner& scene);

}  // namespace zelk::scene
