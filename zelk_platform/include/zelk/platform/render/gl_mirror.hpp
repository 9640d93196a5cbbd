// The rear-view mirror's picture on the OpenGL backend: captured from the frame target, stretched,
// into the back of two layers of its size's texture group, flipped to the front, and copied into
// a texture key's layer so the scene draws it as any texture.
#pragma once

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gles {

void capture_mirror(gl::GlState& state, const request::Capture& capture);
void flip_mirror(gl::GlState& state);
// Nothing unless the front is ready at the key's size.
void attach_mirror(gl::GlState& state, const request::Attach& attach);

}  // namespace zelk::render::gles
