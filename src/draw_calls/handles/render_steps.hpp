// The renderer's steps the recorders take: drawing what a recorder noted, clearing the depth at
// the next draw, the pooled buffer sets and noting a texture's change. The renderer, above the
// recorders, sets them before the program's main runs (render/draw.cpp), so that the recorders
// reach it without including it.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls::handles {

inline constexpr std::string_view render_steps_unset = "the renderer's steps are set before the program starts";

struct RenderSteps {
    void (*draw)(DrawRecorder& recorder) = nullptr;
    void (*clear_depth_at_next_draw)() = nullptr;
    NotedDrawing (*take_frame_buffers)(const NotedDrawing& capacities) = nullptr;
    void (*give_back_frame_buffers)(NotedDrawing drawing) = nullptr;
    void (*note_texture_changed)(std::uint32_t texture_id, std::uint32_t generation, bool removed) = nullptr;
};

void set_render_steps(const RenderSteps& steps);
// The steps, or the fatal stop when the renderer never set them.
const RenderSteps& render_steps();

}  // namespace zelk::draw_calls::handles
