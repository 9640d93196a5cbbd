// The GL thread's texture groups: every game texture is one layer of the 2D array texture of its
// exact size. Layers are handed out from a group's free list (last in, first out) or past its used
// count, a full group doubles (the used layers copied on the card), and a key's upload reuses
// its layer at the same size. Once a frame asks for mip levels (or anisotropy is in use) every
// group has them for good. All of it on the GL thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gles {

// A layer of the size's group, the group made (16 layers) or grown as needed.
std::uint32_t allocate_texture_layer(gl::GlState& state, std::uint32_t width, std::uint32_t height);
// The layer back on its group's free list; nothing when no group has the size.
void release_texture_layer(gl::GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layer);
// The key's layer of the size (its own again at the same size, else a new one, the old freed),
// recorded as the key's place.
std::uint32_t key_layer(gl::GlState& state, const TextureKeyPair& key, std::uint32_t width, std::uint32_t height);
// Levels 1, 2, ... of the layer of the bound array texture, from the picture's level 0.
void write_lower_levels(gl::GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layer,
                        std::span<const std::uint8_t> rgba);
// The group into the map, giving the one it replaces.
std::optional<gl::TextureGroup> textures_insert(gl::GlState& state, gl::GroupSize size, gl::TextureGroup group);
// The group out of the map, or none.
std::optional<gl::TextureGroup> textures_remove(gl::GlState& state, gl::GroupSize size);

// A frame's uploads in order, each into its key's layer with its mip levels when the group has
// them; "a short picture" (fatal) when the pixels are fewer than the level needs. Logged as the
// slow step "textures".
void upload_textures(gl::GlState& state, const std::vector<GlTextureUpload>& uploads);
// The keys forgotten and their layers freed; keys never uploaded are skipped.
void release_textures(gl::GlState& state, const std::vector<TextureKeyPair>& keys);
// Turns mipmapping on for good (and gives every group its levels) when anisotropy is in use or a
// batch asks for mip levels; nothing once on or when neither.
void follow_mip_requests(gl::GlState& state, const batches::BatchPlan& plan);

}  // namespace zelk::render::gles
