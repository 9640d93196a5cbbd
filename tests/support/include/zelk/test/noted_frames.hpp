// Small noted drawings for the hardware renderers' tests: fans of given corners with a state
// snapshot and an optional texture, and depth clears. Header only: a program that includes it
// links zelk_platform.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "zelk/platform/render/noted_drawing.hpp"

namespace zelk::test {

// A snapshot of opaque drawing: depth tested and written, no blending, culling none.
inline draw_calls::PipelineKey solid_states() {
    draw_calls::PipelineKey k;
    k.cull = 1;
    k.depth_test = 1;
    k.depth_write = 1;
    k.depth_compare = 4;
    return k;
}

// Blended with (source alpha, inverse source alpha), no depth writes.
inline draw_calls::PipelineKey blended_states() {
    draw_calls::PipelineKey k = solid_states();
    k.blending = 1;
    k.source_blend = 5;
    k.destination_blend = 6;
    k.depth_write = 0;
    return k;
}

inline draw_calls::TextureItem noted_texture(std::uint32_t slot, std::uint32_t generation, std::uint64_t width = 4,
                                             std::uint64_t height = 4, bool alpha = false) {
    draw_calls::TextureItem t;
    t.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, alpha ? 0xFF000000u : 0u};
    t.texture_id = slot;
    t.generation = generation;
    t.width = width;
    t.height = height;
    t.bytes_per_texel = 4;
    t.row_pitch = width * 4;
    t.byte_size = width * height * 4;
    return t;
}

struct Corner {
    float x = 0, y = 0;
    std::uint32_t diffuse = 0xFFFFFFFF;
};

class NotedFrame {
  public:
    NotedFrame& fan(const std::vector<Corner>& corners, const draw_calls::PipelineKey& states = solid_states(),
                    std::optional<draw_calls::TextureItem> texture = std::nullopt) {
        draw_calls::DrawRecord d;
        d.kind = texture ? draw_calls::DrawKind::TexturedFan : draw_calls::DrawKind::Fan;
        if (texture) d.texture = *texture;
        auto data = std::make_shared<draw_calls::StateSnapshotData>();
        data->key = states;
        d.snapshot = std::move(data);
        d.first_vertex = static_cast<std::uint32_t>(drawing_.vertices.size());
        d.vertex_count = static_cast<std::uint32_t>(corners.size());
        for (const Corner& c : corners) {
            draw_calls::ScreenVertex v;
            v.x = c.x;
            v.y = c.y;
            v.z = 0.5f;
            v.diffuse = c.diffuse;
            drawing_.vertices.push_back(v);
        }
        drawing_.draws.push_back(std::move(d));
        return *this;
    }
    // An axis-aligned square fan of four corners.
    NotedFrame& square(float x, float y, float side, const draw_calls::PipelineKey& states = solid_states(),
                       std::optional<draw_calls::TextureItem> texture = std::nullopt, std::uint32_t diffuse = 0xFFFFFFFF) {
        return fan({{x, y, diffuse}, {x + side, y, diffuse}, {x + side, y + side, diffuse}, {x, y + side, diffuse}},
                   states, texture);
    }
    NotedFrame& clear(std::uint64_t x0, std::uint64_t y0, std::uint64_t x1, std::uint64_t y1) {
        draw_calls::DrawRecord d;
        d.kind = draw_calls::DrawKind::Clear;
        d.left = x0;
        d.top = y0;
        d.right = x1;
        d.bottom = y1;
        drawing_.draws.push_back(std::move(d));
        return *this;
    }
    draw_calls::NotedDrawing& drawing() { return drawing_; }

  private:
    draw_calls::NotedDrawing drawing_;
};

}  // namespace zelk::test
