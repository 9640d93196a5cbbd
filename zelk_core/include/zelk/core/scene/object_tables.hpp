// The scene's objects' tables: for each of the 256 object slots its object number, its points
// (and the normals after them) in the points memory, its faces in the face index, its greatest
// horizontal length and its measure (centre and half size); beside them the running point and
// face numbers, the faces memory used and what the last shape left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/core/scene/object_shape.hpp"

namespace zelk::scene {

inline constexpr std::size_t object_slots = 256;
inline constexpr std::uint32_t most_faces = 0xC000;

struct ObjectTables {
    using SlotWords = std::array<std::uint32_t, object_slots>;
    SlotWords object_list{};  // the object number of each slot (0: empty)
    std::array<std::int32_t, object_slots> slot_numbers{};  // the loaded slots' numbers (-1: none)
    // Whether a loaded slot's object was read from its own file: a slot whose file is missing
    // holds the object read before it.
    std::array<bool, object_slots> slot_read{};
    SlotWords first_point{}, point_count{}, normal_count{}, first_face{}, face_count{};
    std::array<std::int32_t, object_slots> greatest_length{};
    std::array<std::array<std::int32_t, object_slots>, 6> measures{};  // centre x, y, z, half x, y, z

    std::uint32_t running_points = 0;
    std::uint32_t running_faces = 0;
    std::uint32_t faces_used = 0;  // bytes of the faces memory
    std::uint32_t normals_to_make = 0;
    std::uint32_t last_points = 0, last_faces = 0, last_normals = 0;
    std::uint32_t last_first_point = 0, last_first_face = 0;
    std::uint32_t last_lowest_texture = 0, last_highest_texture = 0;
    std::vector<std::uint8_t> last_face_taken;
    std::vector<std::int32_t> last_point_numbers, last_normal_numbers;
    ShapeBounds last_bounds;

    // The slot texture lists (16 words a slot for slots 0..63) and the last object's list.
    std::array<std::uint32_t, 1024> texture_lists{};
    std::vector<std::uint32_t> last_textures;
    // The memories' use, kept for the trace at the end of a load.
    std::uint32_t points_memory_used = 0, faces_memory_used = 0;
    // A block of the objects' memories is out: the film player may not give them back.
    bool memories_held = false;
};

// Holds the objects' memories for its life (a race's views drawing from them).
class ObjectMemoriesHold {
  public:
    explicit ObjectMemoriesHold(ObjectTables& tables) : tables_(tables) { tables_.memories_held = true; }
    ObjectMemoriesHold(const ObjectMemoriesHold&) = delete;
    ObjectMemoriesHold& operator=(const ObjectMemoriesHold&) = delete;
    ~ObjectMemoriesHold() { tables_.memories_held = false; }

  private:
    ObjectTables& tables_;
};

}  // namespace zelk::scene
