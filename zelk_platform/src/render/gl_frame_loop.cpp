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
    // A frame is cleared and swapped; texture deletions and commands find nothing held yet.
    while (auto message = frames.receive()) {
        if (!std::holds_alternative<GlFrame>(*message)) continue;
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(0x00004000);  // the colour buffer
        sdl::swap_gl_window(state.context.window());
    }
}

}  // namespace gles
}  // namespace zelk::render
