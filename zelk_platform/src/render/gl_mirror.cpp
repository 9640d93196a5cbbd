/*
 * Keeps a stretched copy of the frame target and puts it into a scene texture on request. The work
 * goes in three steps: capture draws into a back layer, flip makes that layer the front, and
 * attach copies the front into the layer of a texture key. Attach therefore reads the last flipped
 * picture even when a newer capture is waiting. Flip without a new capture, or attach without a
 * front of the right size, does nothing.
 */
#include "zelk/platform/render/gl_mirror.hpp"

#include <vector>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_sources.hpp"
#include "zelk/platform/render/gl_targets.hpp"
#include "zelk/platform/render/gl_texture_groups.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;
using gl::GLint;

gl::GLuint mirror_group_texture(GlState& state) {
    // at() throws when there is no group of this size; capture_mirror allocates its layers in that
    // size first.
    return state.texture_groups.at({state.mirror.width, state.mirror.height}).texture;
}

}  // namespace

void capture_mirror(GlState& state, const request::Capture& capture) {
    gl::MirrorKeep& mirror = state.mirror;
    auto& gl = state.gl;
    if (!mirror.made || mirror.width != capture.width || mirror.height != capture.height) {
        // The old layers are released under the old size, so this must come before width and
        // height are overwritten.
        if (mirror.made) {
            release_texture_layer(state, mirror.width, mirror.height, mirror.back);
            release_texture_layer(state, mirror.width, mirror.height, mirror.front);
        }
        mirror.width = capture.width;
        mirror.height = capture.height;
        mirror.back = allocate_texture_layer(state, capture.width, capture.height);
        mirror.front = allocate_texture_layer(state, capture.width, capture.height);
        mirror.made = true;
        // The new layers hold no picture yet, so attach does nothing until a capture and a flip
        // have followed.
        mirror.captured = mirror.front_ready = false;
    }
    auto& later = state.later;
    // The program is built on the first capture and kept.
    if (!later.stretch.program) {
        later.stretch = make_later_program(state, gl_sources::stretch_fragment, "mirror's stretch");
        later.stretch_picture = gl::uniform_location(state, later.stretch.program, "picture");
    }
    plain_drawing_state(state);
    gl.glBindFramebuffer(gl::DRAW_FRAMEBUFFER, state.objects.frame_buffers[1]);
    gl.glFramebufferTextureLayer(gl::DRAW_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, mirror_group_texture(state), 0,
                                 static_cast<GLint>(mirror.back));
    gl.glViewport(0, 0, static_cast<std::int32_t>(capture.width), static_cast<std::int32_t>(capture.height));
    gl.glUseProgram(later.stretch.program);
    gl.glUniform2f(later.stretch_picture, static_cast<float>(capture.width), static_cast<float>(capture.height));
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, state.objects.frame_textures[0]);
    gl.glBindSampler(0, 0);
    gl::draw_fullscreen_program(state, later.stretch, false, std::nullopt);
    // Takes the layer off the framebuffer, so no later draw through it lands in the mirror.
    gl.glFramebufferTextureLayer(gl::DRAW_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, 0, 0, 0);
    // Binds the frame target for reading and drawing alike, and the next line restores its
    // viewport.
    gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
    gl.glViewport(0, 0, static_cast<std::int32_t>(state.frame_width), static_cast<std::int32_t>(state.frame_height));
    mirror.captured = true;
}

void flip_mirror(GlState& state) {
    gl::MirrorKeep& mirror = state.mirror;
    // A second flip without a new capture would bring the older picture back to the front.
    if (!mirror.made || !mirror.captured) return;
    std::swap(mirror.back, mirror.front);
    mirror.captured = false;
    mirror.front_ready = true;
}

void attach_mirror(GlState& state, const request::Attach& attach) {
    const gl::MirrorKeep& mirror = state.mirror;
    if (!mirror.front_ready || mirror.width != attach.width || mirror.height != attach.height) return;
    auto& gl = state.gl;
    const std::uint32_t layer = key_layer(state, attach.key, attach.width, attach.height);
    // The sizes are equal, so the mirror's front and the key's layer sit in the same array
    // texture; the copy goes from one layer to another.
    const gl::TextureGroup& group = state.texture_groups.at({attach.width, attach.height});
    const auto w = static_cast<std::int32_t>(attach.width), h = static_cast<std::int32_t>(attach.height);
    gl.glBindFramebuffer(gl::READ_FRAMEBUFFER, state.objects.frame_buffers[1]);
    gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, group.texture, 0,
                                 static_cast<GLint>(mirror.front));
    gl.glBindTexture(gl::TEXTURE_2D_ARRAY, group.texture);
    gl.glCopyTexSubImage3D(gl::TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), 0, 0, w, h);
    // The copy fills level 0 only. For a mipmapped group the new layer is read back (262144 bytes
    // at 256x256) and the smaller levels are written from those pixels; otherwise they would still
    // show the old picture.
    if (group.mipmapped) {
        std::vector<std::uint8_t> copied(std::size_t{attach.width} * attach.height * 4);
        gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, group.texture, 0,
                                     static_cast<GLint>(layer));
        gl.glReadPixels(0, 0, w, h, gl::RGBA, gl::UNSIGNED_BYTE, copied.data());
        write_lower_levels(state, attach.width, attach.height, layer, copied);
    }
    gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, 0, 0, 0);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
}

}  // namespace zelk::render::gles
