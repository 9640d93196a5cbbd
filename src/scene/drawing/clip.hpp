// The polygon work's clipping: a polygon is a list of vertex slots (in the list cells of the view
// scratch's point-record table), each naming a point record with its view and screen place. Its
// vertices get outcodes against the view's clip rectangle, and a polygon that crosses an edge is
// clipped one edge at a time; new vertices take slots and extra records from the polygon's pools.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scene/view_place.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t list_room = 256;
inline constexpr std::uint32_t outcode_left = 1, outcode_right = 2, outcode_top = 4, outcode_bottom = 8;

inline constexpr std::string_view polygon_too_long = "a polygon of more than 256 vertices";
inline constexpr std::string_view entry_past_table = "a list entry past the work table";
inline constexpr std::string_view polygon_empty = "a polygon of no vertices";
inline constexpr std::string_view entry_without_record = "an entry without its record";
inline constexpr std::string_view no_new_entry = "no entry left for a new vertex";
inline constexpr std::string_view no_record_pool = "no pool of records";
inline constexpr std::string_view texture_past_records = "a texture past the records";

// The vertex slots of a polygon in list order; it never needs the heap.
struct SlotList {
    std::array<std::uint32_t, list_room> slots{};
    std::uint32_t count = 0;
    std::uint32_t operator[](std::uint32_t i) const { return slots[i]; }
};

// What clipping reads of the view: its place (clip rectangle and projection) and the projection's
// parallel switch and divisor base.
struct ClipView {
    const ViewPlace& place;
    bool parallel = false;
    std::int32_t divisor_base = 0;
};

enum class ClipAxis : std::uint8_t { screen_x = 0, screen_y = 1, depth = 2 };
struct ClipPlane {
    ClipAxis axis = ClipAxis::screen_x;
    float bound = 0.0f;        // axes screen x and screen y
    std::int32_t depth = 0;    // the depth axis
    bool keep_above = false;   // inside: value > bound; else value <= bound
};
enum class ClipOutcome : std::uint8_t { unchanged, clipped };

// Cell i's byte in the table; a cell past both areas is an internal fault.
std::size_t list_cell_at(std::uint32_t cell);
void set_list_cell(PointTable& points, std::uint32_t cell, std::uint32_t slot);

// The slots named by cells 0 .. vertex_count - 1.
Result<SlotList> collect_polygon(const PointTable& points, const PolygonWork& work);

// The point record a reference names: 1..0x2000 the table's records, 0x2001..0x2004 the work's
// corners, 0x2005..0x2105 the extra records. Refused texts are those of the point records.
Result<PointRecord> reference_record(const PointTable& points, const PolygonWork& work, std::uint32_t reference);

// Outcodes, then one clip pass per edge crossed (left, right, top, bottom); the work holds the
// polygon to draw, with fewer than three vertices when nothing is left.
Status build_polygon(PointTable& points, PolygonWork& work, const ClipView& view);

// A vertex the clipper makes on a screen edge is placed by projecting its view point, which can
// land a rounding step past the edge, and the fans draw no polygon with a vertex off the screen:
// this puts the made vertices of the polygon's list back within the view's clip rectangle.
void keep_made_vertices_in_clip(PointTable& points, const PolygonWork& work, const ClipView& view);

// One Sutherland-Hodgman pass against one plane. `input` is the list the pass takes; after a
// clipped pass the new list is in the cells and its length in the work's vertex count.
Result<ClipOutcome> clip_polygon(PointTable& points, PolygonWork& work, const ClipView& view, const SlotList& input,
                                 const ClipPlane& plane);

// The record's screen place as integers rounded in the active mode; a bad reference stops the
// program (area "a point record").
std::array<std::int32_t, 2> screen_position(const PointTable& points, const PolygonWork& work, std::uint32_t reference);

// The fans' check of a two-layer polygon, run while both the first layer is needed and the
// second is present (the layer bytes the fans read, which they put back after the polygon): the
// second layer's alphas of the polygon's slots, transparent everywhere, turn the second layer
// off; opaque everywhere, they turn the first layer off unless the info word of `draw_texture`
// has a bit in 0xFF0000 (texels the first layer shows through). `draw_texture` is the texture
// the second layer draws with, as the work names it: a kind, or a number with bit 31 set, which
// has no kind record to read and leaves both layers on. `texture_infos` are the 64-byte infos of
// textures 0..255.
Status check_polygon_alpha(const PointTable& points, PolygonWork& work, std::uint32_t draw_texture,
                           std::span<const std::uint8_t> texture_infos);

// Dword k (byte offset 4k, 0..64) of a slot's 68-byte entry view: slot bytes 56.. for dwords
// 0..7, (slot word 8 << 16) | slot half 88 for dword 8, slot bytes 24.. for dwords 9..16.
// Used by: nothing (the slot's "polygon entry view ... read dword by dword through" it; no step
// reads a slot as that view: the clipper and the fans read the slot's fields by their places).
std::uint32_t polygon_entry_dword(const PointTable& points, std::uint32_t slot, std::uint32_t offset);

// Stops the program through the fatal path with the area "a point record".
[[noreturn]] void refuse_point_record(std::string_view text);

}  // namespace zelk::scene
