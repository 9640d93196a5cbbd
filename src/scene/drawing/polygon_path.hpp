// The path every course, shadow and skid-mark polygon takes from its vertex entries to the fan
// builder: the entries' point records resolved and tested against the depth range, texture
// coordinates turned to floats, fog bytes, the clip at the near and far depths and at the view's
// edges, then the fans.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "scene/drawing/clip.hpp"
#include "scene/polygon_points.hpp"
#include "zelk/base/error.hpp"

namespace zelk::scene {

inline constexpr std::string_view polygon_count_bad = "a polygon of no vertices, or of more than 256";
inline constexpr std::string_view fog_past_room = "a fog table longer than its room";
inline constexpr std::int32_t near_clip_depth = 4096;

// The far clip and its switches.
struct FarClip {
    float far_depth = 0;             // the depth range's far end
    std::int32_t clip_depth = 0;     // the far clip's plane
    bool requested = false;          // the scene's far-clip request
    bool vetoed = false;             // the plain slot's veto
    bool switched_on = false;        // the scene's far-clip switch
};

// One polygon's way through the path: the work and its entries, the scene's points, the fog, the
// clip and the fan builder's drawing with its recorder.
struct PolygonPath {
    draw_calls::fans::PolygonDraw draw;  // its records are the caller's
    draw_calls::DrawRecorder& recorder;
    const PointScene& scene;
    const FogLevels& fog;
    std::int32_t drawing_mode = 0;
    const ClipView& view;
    FarClip far;
};

// The entries of the work's cells with their point indexes and the outside count.
Status resolve_polygon_points(PolygonPath& path);
// A texture coordinate in fixed point (24 fraction bits) as an f32: value / 16,777,216, 0 staying 0.
float texcoord_of_fixed(std::int32_t fixed);
// Each listed entry's texture coordinate pairs from fixed point (24 fraction bits) to f32, the
// first pair under the work's first layer flag, the second under its second.
void flush_polygon_texcoords(PointTable& points, const PolygonWork& work, const SlotList& list);
// The fog bytes of the entries of the work's cells.
Status fog_polygon(PolygonPath& path);
// The near clip at depth 4,096, then the far clip when asked, allowed and switched on.
Status clip_polygon_depth(PolygonPath& path);
// The whole path for the polygon of the work's vertex count in the first vertex entries.
Status emit_polygon(PolygonPath& path);

}  // namespace zelk::scene
