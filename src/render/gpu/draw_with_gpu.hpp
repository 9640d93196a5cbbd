// The renderer core's road into the SDL GPU backend: the noted frame with what the 2D layer,
// the texture store and the retained background hold for it, drawn on the backend's device
// into screen targets fitted to the frame's size.
#pragma once

#include "draw_calls/states/records.hpp"
#include "render/gpu/frame_draw.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render {

// A GPU frame of the target's picture and the noted drawing, with the 2D layer's quads and atlas
// pieces, the retained background when a new one waits, the frame settings, the cuts and the
// texture store's pending changes; the picture's pixels are held as long as the frame.
struct PreparedGpuFrame {
    gfx::SharedPixels pixels;
    gpu::GpuFrame frame;
};
// A picture smaller than the target's size stops the program.
PreparedGpuFrame prepare_gpu_frame(gpu::GpuBackend& backend, const draw_calls::DrawTarget& target,
                                   const draw_calls::NotedDrawing& drawing);

// The screen picture's canvas rows written since the last frame, drawn at the targets' size as a
// frame of their own through the developer checks; "the screen is smaller than the GPU's frame"
// when no frame was drawn yet or the picture cannot hold one of the targets' size, else the
// draw's error. The frame holds the picture's pixels.
Result<PreparedGpuFrame> draw_screen_rows(gpu::GpuBackend& backend, std::uint32_t picture);

// False when the GPU backend does not run on a device (nothing is drawn). A draw that fails is
// logged as "render: the frame did not finish: {why}".
bool draw_with_gpu(const draw_calls::DrawTarget& target, const draw_calls::NotedDrawing& drawing);

}  // namespace zelk::render
