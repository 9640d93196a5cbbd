// The scene's projected-point cache as the course readers use it, and the vertex colours of a
// face gathered from the scene's three colour tables. The projection and the face drawing
// belong to the scene: they come in as functions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::course {

inline constexpr std::string_view no_point_records = "no point records";
inline constexpr std::size_t point_slot_size = 32;
inline constexpr std::uint32_t point_slot_mask = 0xFFF;
inline constexpr std::size_t point_slot_value = 24;

// Projects point w into the slot of the first point-record table.
using ProjectPoint =
    std::function<Status(memory::PointRecordTable& table, std::uint32_t slot, std::uint32_t w)>;

// The slot number plus 1 of point word w, projecting it first when the slot holds another.
Result<std::uint32_t> point_record(memory::PointRecordTable& table, std::uint32_t w, const ProjectPoint& project);
// The same in the first of the tables.
Result<std::uint32_t> point_record(memory::PointRecordTables& tables, std::uint32_t w,
                                   const ProjectPoint& project);
// The value at byte 24 of the slot of face n's vertex k.
Result<std::uint32_t> cached_point_value(const SharedTable& faces, memory::PointRecordTables& tables,
                                         std::uint32_t n, std::uint32_t k, const ProjectPoint& project);

// The scene's three 256-entry colour tables (0xAARRGGBB words).
struct SceneColourTables {
    std::array<std::uint32_t, 256> colour{};
    std::array<std::uint32_t, 256> second{};
    std::array<std::uint32_t, 256> third{};
};
struct VertexColours {
    std::array<std::uint32_t, 4> colours{};
    std::array<std::uint32_t, 4> extras{};  // the face's bytes 34..37
    friend bool operator==(const VertexColours&, const VertexColours&) = default;
};
// The four vertex colours of a 64-byte face: colour[byte 20 + i], or, when bit 2 of byte 2 is
// set, per channel min(colour[20 + i] + second[40 + i], 255) + third[44 + i], limited to 255.
VertexColours vertex_colours(const SceneColourTables& tables, std::span<const std::uint8_t, 64> face);

}  // namespace zelk::course

namespace zelk::session {
// Gathers the face's vertex colours and hands them to the scene's face drawing.
template <typename Draw>
auto gather_vertex_colours(const course::SceneColourTables& tables, std::span<const std::uint8_t, 64> face,
                           Draw&& draw) {
    return std::forward<Draw>(draw)(course::vertex_colours(tables, face));
}
}  // namespace zelk::session
