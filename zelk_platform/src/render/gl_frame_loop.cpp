#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_thread.hpp"

namespace zelk::render {

// Each kind names its first and second stage and how the second pass joins the first.
const std::array<ShaderKind, 9> batch_kinds = {{
    {0, 0, false, false},
    {1, 0, false, false},
    {1, 0, true, false},
    {1, 1, false, false},
    {1, 1, false, true},
    {1, 1, true, false},
    {1, 1, true, true},
    {2, 0, false, false},
    {2, 1, true, true},
}};

namespace gles {

void layer2d(gl::GlState state, FrameReceiver frames) {
    auto& gl = state.gl;
    // A frame is cleared and swapped; texture deletions and commands find nothing held yet but
    // the frame read back for the mirror (command 8), at the last frame's size.
    std::uint32_t width = 0, height = 0;
    while (auto message = frames.receive()) {
        if (auto* command = std::get_if<GlCommand>(&*message); command && command->code == 8 && command->reply) {
            if (width == 0 || height == 0) continue;
            std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
            gl::read_pixels(state, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), pixels);
            command->reply(std::move(pixels));
            continue;
        }
        const auto* frame = std::get_if<GlFrame>(&*message);
        if (!frame) continue;
        width = frame->width, height = frame->height;
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(0x00004000);  // the colour buffer
        sdl::swap_gl_window(state.context.window());
    }
}

}  // namespace gles
}  // namespace zelk::render
