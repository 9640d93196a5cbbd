// The last stage of the polygon path: one clipped polygon of the polygon work becomes one or two
// fans in the recorder's fan buffer (positions from the point records, colours and texture
// coordinates from the vertex entries, the passes and state lists of its polygon type) and is
// noted; a fan still off the screen is reported to the game log instead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "draw_calls/states/records.hpp"
#include "zelk/core/scene/point_records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::draw_calls::fans {

inline constexpr std::string_view too_many_vertices = "a polygon of more vertices than the vertex buffer holds";
inline constexpr std::string_view no_or_too_many = "a polygon of no vertices, or of too many";

// The texture-number tables: pool slots by texture kind, and by texture number with the count
// of pool slots in use.
struct TextureTables {
    std::array<std::int32_t, 1024> by_kind{};
    std::array<std::int32_t, 4000> by_number{};
    std::uint32_t slots_in_use = 0;
};

struct SceneContext {
    std::uint8_t draw_switch = 1;  // the race plain slot's: gates noting and texturing
    const TextureTables* textures = nullptr;
    std::uint32_t type6_alpha = 0;
    // The texture check of type-3 polygons (it may clear the work's layer bytes).
    std::function<Status(scene::PolygonWork&)> texture_check;
};

// The view as the report of an off-screen fan shows it.
struct ViewReport {
    std::uint32_t width = 0, height = 0;
    float clip_right = 0, clip_left = 0, clip_bottom = 0, clip_top = 0;
    std::uint8_t depth_cut_done = 0, edge_clip_done = 0;
    std::uint32_t cut_tests = 0;
    std::uint32_t tpage = 0, points = 0, polynum = 0, objdraw = 0, objfaced = 0;
    bool drawing_object = false;
};

struct PolygonDraw {
    scene::PolygonWork& work;
    scene::PolygonSettings& settings;
    scene::PointTable& points;
    const SceneContext& context;
    ViewReport& view;
};

Status polygon_to_fan(const PolygonDraw& polygon, DrawRecorder& recorder);
// State 3 from the work's clamp byte; the work's texture number resolved into its pool slot.
void polygon_texture(scene::PolygonWork& work, DrawRecorder& recorder, const SceneContext& context);
// Notes the fan buffer's first vertex-count vertices when all lie on screen, else reports them.
void draw_fan_on_screen(scene::PolygonWork& work, DrawRecorder& recorder, ViewReport& view, bool draw_switch);
// Notes the fan buffer's first `count` vertices as they are, once the race frame draws 3D.
void draw_fan_unclipped(DrawRecorder& recorder, bool race_3d, std::uint32_t count);

}  // namespace zelk::draw_calls::fans

namespace zelk::scene {
// The report of a fan off the screen: the view's numbers and every vertex, to the game log.
void show_bad_polygon(draw_calls::DrawRecorder& recorder, draw_calls::fans::ViewReport& view);
}  // namespace zelk::scene
