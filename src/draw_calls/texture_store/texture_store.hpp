// The texture store: the card and system pools of the frame record, and the process-wide table
// of level slots that names every level picture by (slot number, generation), so that a noted
// drawing can refer to a picture that may be replaced before it is drawn. Level pictures are
// locked pixels registered under slot number + 2.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "draw_calls/frame_record/owner_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::draw_calls::texture_store {

inline constexpr std::uint32_t texture_locked_code = 0x8021A171;
inline constexpr std::uint32_t lock_failed_code = 0x8021A172;
inline constexpr std::uint32_t card_pool_full = 0x80D18601;
inline constexpr std::uint32_t system_pool_full = 0x80D18501;
inline constexpr std::uint32_t slots_a_pool = 2880;
inline constexpr std::uint32_t level_slot_count = 5760;

constexpr std::uint32_t slot_number(gfx::TexturePoolId pool, std::uint32_t index, std::uint32_t level) {
    return static_cast<std::uint32_t>(pool) * slots_a_pool + 9 * index + level;
}

// Makes one texture at the end of a pool; gives its index or the pool-full code.
Result<std::uint32_t> allocate_texture(gfx::GfxOwner& frame, gfx::TexturePoolId pool, std::uint32_t format,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t levels);
// Releases every texture of a pool; its count becomes 0.
void release_pool(gfx::GfxOwner& frame, gfx::TexturePoolId pool);
// Draws what is noted, logs "SVM: Release all textures" to the game log, releases the card pool
// and then the system pool and forgets the mirror's hold.
void release_all_textures(gfx::GfxOwner& frame);

struct HeldBytes {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};
// The pixel bytes of the level picture when the slot still holds that generation.
std::optional<HeldBytes> held_texture(std::uint32_t slot, std::uint32_t generation);

// What a fan's texture lookup finds in a slot: generation, row bytes and the picture's length.
struct SlotEntry {
    std::uint32_t slot = 0, generation = 0, row_bytes = 0;
    std::uint64_t byte_size = 0;
};
std::optional<SlotEntry> slot_entry(std::uint32_t slot);
// Writes a level picture under the store lock (held across the whole write): false when the
// slot holds no picture.
bool write_level_picture(std::uint32_t slot, const std::function<void(gfx::LockedPixels& picture, std::uint32_t row_bytes)>& write);
// Under the store lock, for levels 0 .. levels - 1: a system level that holds a picture is
// copied into the card level (noted changed) from offset 0, as many bytes as both hold.
void copy_levels(std::uint32_t system, std::uint32_t card, std::uint32_t levels);
// One increment per texture allocated and per pool released.
std::uint64_t change_count();

// Makes the level picture whose pool word is c (slot + 1) ready to be written: what is noted
// with it is drawn first and it is noted as changed; fills (row bytes, locked-pixels key).
bool prepare_level(std::uint32_t c, gfx::TextureLockResult& out);

// Locks system texture n for writing and makes it the surface; Ok(false) when it has no first
// level. "a texture past the pool" past 320; 0x8021A171 when locked already, 0x8021A172 when its
// level cannot be made ready; "a texture's kind that names no description" for a bad format.
Result<bool> lock_texture(gfx::GfxOwner& frame, std::uint32_t n);
// The same for level L through its word 5 + L, as the texture pictures are written level by level.
Result<bool> lock_texture_level(gfx::GfxOwner& frame, std::uint32_t n, std::uint32_t level);
// Hands a written system texture on: its lock word is cleared.
void unlock_texture(gfx::GfxOwner& frame, std::uint32_t n);

// The mirror's hold of its system picture on the card (shared with the mirror copy).
struct MirrorHold {
    bool kept = false;
    std::int32_t texture = -1;
};
MirrorHold& mirror_hold();

}  // namespace zelk::draw_calls::texture_store

namespace zelk::gfx::texture_upload {

// Allocates card_count card textures and then system_count system textures, all of one size,
// kind and level count; gives the pools' counts as they were at entry, or the game's code:
// 0x80A18641 (width code), 0x80A18642 (height code), 0x80A18643 (more than nine levels), or a
// pool-full code.
struct EntryCounts {
    std::uint32_t card = 0, system = 0;
};
Result<EntryCounts> kind_entry(std::uint32_t card_count, std::uint32_t system_count, std::uint32_t size_codes,
                               std::uint32_t kind, std::uint32_t extra_levels, GfxOwner& frame,
                               std::uint32_t mipmapping);

}  // namespace zelk::gfx::texture_upload
