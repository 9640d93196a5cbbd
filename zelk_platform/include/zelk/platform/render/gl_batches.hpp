// The OpenGL backend's thread "GL batches": every request of the game thread becomes the command
// of the same kind for the thread "GL", in the order sent. A frame is batched on the way: its
// uploads noted opaque or not, its noted drawing turned into a batch plan over the GL backend's
// texture comparer, its 2D quads into vertices, its noted draws let go.
#pragma once

#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/gl_messages.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk::render::gles {

using batches::OpaqueTextures;

// Inserts the key with the flag, or overwrites the flag of a key already there.
void note_opaque(OpaqueTextures& opaque, const TextureKeyPair& key, bool flag);

// Whether every whole pixel (4 bytes, the byte length rounded down) has alpha 255 in its fourth
// byte; bytes holding no whole pixel count as opaque.
bool opaque_pixels(const std::vector<std::uint8_t>& bytes);

// The batch plan's texture comparer: equal sizes, or each of the two 128 x 128 or 256 x 256 (the
// pair the scene draw binds at the same two units).
bool same_texture_binding(const draw_calls::TextureItem& a, const draw_calls::TextureItem& b);

// The command of one request, with the opaque map kept up to date.
GlCommand make_command(GlRequest request, OpaqueTextures& opaque, bool additive);

// The thread's loop: ends when no request sender is left or the GL thread has gone.
void batch_requests(sync::Receiver<GlRequest> requests, sync::Sender<GlCommand> commands, bool additive);

}  // namespace zelk::render::gles
