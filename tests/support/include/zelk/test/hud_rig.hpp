// A HUD rig for the tests of the HUD pieces and the overlay pass (programs that link the game's
// library): a drawing scene whose recorder takes the HUD's fans, a fresh HUD record and HUD state,
// a level load's stage bar, the polygon cell and vertex scratch, and a full-screen HUD context
// over a screen of the given size. The placed polygons are read back from the batch or, once
// flushed, from the recorder as lines of text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hud/batch/batch.hpp"
#include "hud/elements/pen.hpp"
#include "zelk/base/memory/course_lists.hpp"
#include "zelk/base/memory/hud_record.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::test {

// A polygon's bounds, colour and texel bounds as one line of text.
inline std::string polygon_line(std::span<const draw_calls::ScreenVertex> v) {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y, u0 = v[0].u, u1 = v[0].u, w0 = v[0].v, w1 = v[0].v;
    for (const auto& p : v) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        u0 = std::min(u0, p.u), u1 = std::max(u1, p.u), w0 = std::min(w0, p.v), w1 = std::max(w1, p.v);
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s %.2f %.2f %.2f %.2f #%08x %.4f %.4f %.4f %.4f", v.size() == 3 ? "tri" : "quad",
                  x0, y0, x1, y1, v[0].diffuse, u0, w0, u1, w1);
    return text;
}

// The recorder's fans as polygons: two fans of three (a, b, c), (a, c, d) that share their edge
// are one quad again, and a fan of four (a view strip) is one quad.
inline std::vector<std::string> recorded_polygons(const draw_calls::DrawRecorder& recorder) {
    const auto& d = recorder.drawing;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.draws.size(); ++i) {
        const auto* a = d.vertices.data() + d.draws[i].first_vertex;
        if (i + 1 < d.draws.size()) {
            const auto* b = d.vertices.data() + d.draws[i + 1].first_vertex;
            const auto same = [](const draw_calls::ScreenVertex& p, const draw_calls::ScreenVertex& q) {
                return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v;
            };
            if (same(a[0], b[0]) && same(a[2], b[1])) {
                const draw_calls::ScreenVertex quad[4] = {a[0], a[1], a[2], b[2]};
                out.push_back(polygon_line(quad));
                ++i;
                continue;
            }
        }
        out.push_back(polygon_line(std::span(a, d.draws[i].vertex_count == 4 ? 4 : 3)));
    }
    return out;
}

// The recorder's draws two by two as quads: fans (a, b, c) and (x, y, d) give a, b, c, d.
inline std::vector<std::array<draw_calls::ScreenVertex, 4>> recorded_quads(const draw_calls::DrawRecorder& recorder) {
    const auto& d = recorder.drawing;
    std::vector<std::array<draw_calls::ScreenVertex, 4>> out;
    for (std::size_t i = 0; i + 1 < d.draws.size(); i += 2) {
        const auto* a = d.vertices.data() + d.draws[i].first_vertex;
        const auto* b = d.vertices.data() + d.draws[i + 1].first_vertex;
        out.push_back({a[0], a[1], a[2], b[2]});
    }
    return out;
}

struct HudRig {
    DrawScene scene;
    race::HudRecord record = race::initial_hud_record();
    race::HudStateRecord state;
    race::StageBar bar;
    InlineSection<hud::PolygonCell> polygon;
    InlineSection<hud::VertexScratch> scratch;
    hud::HudContext context;
    hud::HudDraw draw{state, record, context, bar};

    explicit HudRig(std::uint32_t width = 800, std::uint32_t height = 600) : scene(8, 8) {
        plain_states(scene.recorder());
        context.polygon = &polygon;
        context.scratch = &scratch;
        context.recorder = &scene.recorder();
        context.screen_width = width;
        context.screen_height = height;
    }
    // Every quad placed so far, in order: the batch is flushed and the recorder's fans of three,
    // (a, b, c) and (a, c, d), are read back two by two.
    std::vector<std::array<draw_calls::ScreenVertex, 4>> quads() {
        hud::flush_batch(scene.recorder(), record);
        return recorded_quads(scene.recorder());
    }
};

}  // namespace zelk::test
