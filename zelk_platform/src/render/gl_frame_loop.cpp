/*
 * Takes GL commands off a queue and carries them out one at a time until the queue yields no more.
 * std::visit picks the carry_out overload for the command's type; most overloads pass it on, while
 * the read-back is done in its own overload and the wash texture is set by set_wash. One GlState
 * lives through the whole loop, so a command finds what earlier ones left behind.
 */
#include <algorithm>
#include <chrono>
#include <span>
#include <variant>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/dev_checks.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_mirror.hpp"
#include "zelk/platform/render/gl_present.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_texture_groups.hpp"
#include "zelk/platform/render/gl_thread.hpp"

namespace zelk::render {

namespace gles {
namespace {

using gl::GlState;

void carry_out(GlState& state, command::Frame& frame) {
    draw_frame(state, frame);
}

void carry_out(GlState& state, command::ReleaseTextures& release) {
    release_textures(state, release.keys);
}

void carry_out(GlState& state, command::SetWash& wash) {
    set_wash(state, wash);
}

void carry_out(GlState& state, command::ReadBack& read) {
    // Four bytes a pixel at the current target size: 640x480 gives 1228800. A zero size sends an
    // empty reply without asking GL.
    std::vector<std::uint8_t> pixels(std::size_t{state.frame_width} * state.frame_height * 4, 0);
    state.gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
    if (!pixels.empty())
        gl::read_pixels(state, static_cast<std::int32_t>(state.frame_width),
                        static_cast<std::int32_t>(state.frame_height), pixels);
    (void)read.reply.send(std::move(pixels));  // a requester gone drops them
}

void carry_out(GlState& state, command::Present& shown) {
    present(state, shown);
}

void carry_out(GlState& state, command::ShowPicture& picture) {
    show_picture(state, picture);
}

void carry_out(GlState& state, command::Mirror& mirror) {
    struct Kinds {
        GlState& state;
        void operator()(const request::Capture& capture) const { capture_mirror(state, capture); }
        void operator()(const request::Flip&) const { flip_mirror(state); }
        void operator()(const request::Attach& attach) const { attach_mirror(state, attach); }
    };
    // Kinds needs a call for each kind in the variant, so a new kind does not compile until it is
    // handled here.
    std::visit(Kinds{state}, mirror.kind);
}

}  // namespace

void set_wash(GlState& state, const command::SetWash& wash) {
    auto& gl = state.gl;
    // The texture name is made once; later washes redefine the same texture.
    if (!state.has_wash) gl.glGenTextures(1, &state.wash_texture);
    gl::active_texture(state, 1);
    gl::bind_texture_2d(state, state.wash_texture);
    gl.glBindSampler(1, 0);
    gl::create_texture_2d(state, static_cast<std::int32_t>(wash.width), static_cast<std::int32_t>(wash.height),
                          std::span<const std::uint8_t>(wash.bytes));
    // Linear without mipmaps, as only level 0 is filled. Clamping keeps the edges from blending
    // with the opposite side.
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    // Other code here binds on unit 0, so it is made active again.
    gl::active_texture(state, 0);
    state.has_wash = true;
    state.wash_width = wash.width;
    state.wash_height = wash.height;
}

SDL_Window* layer2d(GlState state, sync::Receiver<GlCommand> commands) {
    // Zero, also used when the variable is unset, turns the timing in present off.
    state.present_timing = dev::read_dev_checks().gpu_time.value_or(0);
    while (std::optional<GlCommand> command = commands.receive()) {
        const auto taken = std::chrono::steady_clock::now();
        std::visit([&](auto& c) { carry_out(state, c); }, *command);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - taken);
        gl_stats().command_us.fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(took.count(), 0)));
    }
    // Read while the context is still held; the window outlives it and goes back to the caller.
    SDL_Window* window = state.context.window();
    state.context.release();  // no context current on the window, and the context destroyed
    return window;
}

}  // namespace gles
}  // namespace zelk::render
