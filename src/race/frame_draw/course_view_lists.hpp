// Which course faces one view draws, and in which list: the texture slot bytes (per texture,
// depth order or not and the sort byte), the 32 x 32 grid of course cells around the camera
// with the cells outside the view marked, and the walk of the grid's faces into the sort list
// (drawn in any order, grouped by sort byte) or the depth list (drawn back to front).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "scene/view_cuts.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/course_points.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::string_view kind_past_table = "an object kind past the kinds' table";
inline constexpr std::string_view first_face_past = "an object's first face past the faces";
inline constexpr std::string_view outside_object_faces = "a read outside the objects' faces";
inline constexpr std::string_view no_course_records = "no course records";
inline constexpr std::string_view last_face_none = "a course record's last face is -1";
inline constexpr std::string_view camera_view_past = "the view hides: a camera view past the table";
inline constexpr std::string_view no_points = "no point records or no points";
inline constexpr std::string_view sort_entry_past = "a sort entry past the 0x1000";
inline constexpr std::string_view depth_entry_past = "a depth entry past the 0x1000";

inline constexpr std::uint32_t list_room = 0x1000;
inline constexpr std::uint32_t sort_kind_count = 4000;
inline constexpr std::uint32_t grid_side = 32;
inline constexpr std::uint32_t grid_cells = grid_side * grid_side;
inline constexpr std::int32_t no_record = 0x0FFFFFFF;
inline constexpr std::uint32_t culled_bit = 0x80000000u;
inline constexpr std::uint32_t depth_key_offset = 0x2000000;

// The texture slot bytes (the plain slot's byte table): row 0 depth order by texture, row 1
// always 1, row 2 the ordinary faces' sort byte, row 3 the described objects' sort byte.
inline constexpr std::size_t slot_row(std::uint32_t row, std::uint32_t texture) {
    return 256 * row + texture;
}
// The byte table's word after the rows.
inline constexpr std::size_t slot_word = 1028;

// The course cells (the plain slot's course-view cell): 1,024 cells, then Z, 2Z and the origin.
namespace cells {
inline constexpr std::size_t radius = 4 * 1024, twice = radius + 4, origin_column = twice + 4, origin_row = origin_column + 4;
}

// What the lists read of the textures and the objects.
struct TextureTables {
    const session::MaterialPlace& material;       // texture infos: word 12 the kind, word 15 the flags
    std::span<const std::uint32_t> sort_kinds;    // 4,000 entries, the low byte a sort byte
    std::span<const std::uint8_t> has_faces;      // by texture
    std::span<const std::uint32_t> first_faces;   // by texture: its first object face
    std::span<const std::uint32_t> face_offsets;  // by object face: its byte offset in the faces
    std::span<const std::uint8_t> object_faces;
};

// Fills the four rows for textures 0..255 and clears both list counts.
Status fill_texture_slot_bytes(const TextureTables& tables, PlainSlot& slot);

// (widening, ratio) of a screen: h' = h x 4 / 3, m = min(w, h'); ratio w / m (1 for m of 0);
// the widening is the ratio when h' < w, else 1.
std::array<double, 2> screen_widening(std::uint32_t width, std::uint32_t height);

// The camera's side of the course as the cell marking needs it.
struct CellCamera {
    std::int32_t x = 0, z = 0;
    std::uint32_t race_reach = 0, grid_reach = 0;  // in cells
    bool course_drawing = true;
    std::uint32_t detail_setting = 0;
    // The face under the camera (none: -1) and the detail distance of its record.
    std::function<Result<std::uint32_t>()> probe;
    std::function<std::uint32_t()> record_detail;
};

// The float table's slots the culling reads.
struct CullValues {
    float near_radius = 0;  // T[13]
    float behind = 0;       // T[29]
    float cone_slope = 0;   // T[54]
};

// Camera flags from the face under it, the grid around it (rebuilt only when its origin moved)
// and, while the course is drawn, the culling of its cells. The camera flags are returned.
Result<std::uint16_t> mark_course_cells(const CourseTables& course, std::uint32_t record_count, const CellCamera& camera,
                                        const CullValues& values, const x87::Matrix4& rotation, double widening,
                                        const scene::ViewCuts& cuts, PlainSlot& slot);

// Marks the cells outside the view's cone or beyond the detail distance d.
void cull_course_cells(const CullValues& values, const x87::Matrix4& rotation, float distance, double widening,
                       const scene::ViewCuts& cuts, PlainSlot& slot);

// The view as the face listing sees it.
struct ListView {
    std::uint32_t camera_view = 0;
    bool course_drawing = true;
    std::uint16_t camera_flags = 0;
    double widening = 1.0;
    std::uint32_t current_record = 0;  // the camera's course record + 1; 0 none
    memory::PointRecordTable* points = nullptr;
    course::ProjectPoint project;
    const session::MaterialPlace* material = nullptr;  // texture flag bit 17: a face's depth is its deepest corner
};

inline constexpr std::uint32_t no_detail = 0xFFFFFFFFu;

// What the listing leaves beside the lists: the last key filed, corner 0's extent and, when the
// listing fails, its detail word: the face it stopped at (no_detail: it stopped at a record).
struct ListScratch {
    std::uint32_t current_key = 0;
    std::uint32_t detail = no_detail;
    std::int32_t corner_x = 0, corner_depth = 0;
};

// |x| and depth + 3,000,000 of a course point's view position, as integers in the mode,
// projecting the point first when its slot holds another.
Result<std::array<std::int32_t, 2>> view_point_extent(memory::PointRecordTable& points, std::uint32_t point,
                                                      const course::ProjectPoint& project);

// Fills the sort and depth lists from the faces of the grid's records and the camera's.
Status list_course_faces(const CourseTables& course, const ListView& view, const scene::ViewCuts& cuts,
                         PlainSlot& slot, ListScratch& scratch);

// The keys of the two lists.
constexpr std::uint32_t sort_key(std::uint32_t face, std::uint8_t sort_byte) {
    if (face & 0x7F000000u) return 0;
    return (face & 0xFFFFu) | (std::uint32_t{sort_byte} << 16);
}
constexpr std::uint32_t depth_key(std::int32_t depth) {
    return (static_cast<std::uint32_t>(depth) + depth_key_offset) >> 10;
}

}  // namespace zelk::race::frame_draw
