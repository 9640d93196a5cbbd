// STAND-IN until the draw calls' texture store lands: the least of the store that loading the
// system textures and pasting icons use. A texture is its record in the graphics owner and one
// pixel block a level, registered as locked pixels from handle 2 up; locking a texture or a level
// lends those pixels for writing. Replace by the real store when it lands; the texture code
// reaches it only through these names.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::draw_calls::texture_store {

inline constexpr std::uint32_t texture_locked_code = 0x8021A171;
inline constexpr std::uint32_t lock_failed_code = 0x8021A172;

// Makes texture n of kind 0 .. 4 with its level surfaces (each level halves the one before, never
// below 1 pixel) in the kind's bytes a pixel; the store's part of building a level's textures.
Status make_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t width, std::uint32_t height,
                    std::uint32_t kind, std::uint32_t level_count, std::uint32_t mask_mark);

// Locks level `level` of texture n and makes it the owner's surface lock: refused past the pool
// ("a texture past the pool") or for a kind outside 0 .. 4; a locked texture gives the code
// 0x8021A171, a lock that fails 0x8021A172.
Status lock_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t level);
void unlock_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t level);

// Locks a level surface for writing its pixels; false when it names none or is locked already.
bool lock_level(std::uint32_t level_surface, gfx::TextureLockResult& result);
void unlock_level(std::uint32_t level_surface);

// Logs "SVM: Release all textures" and releases every texture: the records are cleared and the
// pixels dropped.
void release_all_textures(gfx::GfxOwner& owner);

}  // namespace zelk::draw_calls::texture_store
