// The texture store's records in the frame record: two pools of 320 textures (the card pool the
// renderers sample, the system pool the game writes), each texture 30 words with up to nine
// levels named by level slot, the size codes and the kinds' formats; beside them the tone of the
// texture pictures being loaded and the lock result of the level being written.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::gfx {

inline constexpr std::size_t texture_record_count = 320;
inline constexpr std::size_t texture_level_surfaces = 9;
inline constexpr std::uint32_t texture_kind_base = 0xCC000000;  // | format 0 .. 4
inline constexpr std::uint32_t texture_kind_count = 5;

// One texture of a pool (30 words).
struct PoolTexture {
    std::uint32_t state = 0;  // 2 card, 1 system, 0 released
    std::uint32_t width = 0, height = 0;
    std::uint32_t format = 0;  // texture_kind_base | n
    std::uint32_t level_count = 0;
    std::array<std::uint32_t, texture_level_surfaces> levels{};  // level slot number + 1; 0: none
    // Words 14 .. 22 belong to the texture's users; allocation keeps them, release zeroes them.
    std::uint32_t mask_mark = 0;   // 1: the texture has a mask picture
    std::uint32_t after_mask = 0;  // 1 until the first icon is pasted in
    std::array<std::uint32_t, 7> user_words{};
    std::uint32_t kind_three = 0;  // system pool: made for kind 3
    std::uint32_t locked = 0;      // system pool: 1 while its picture is written
    std::uint32_t mirror_source = 0xFFFFFFFF;  // card pool: the system texture last copied in
    std::uint32_t allocated = 0;               // card pool: 1 after allocation
    std::uint32_t index_plus_one = 0;          // card pool
    std::uint32_t word_28 = 0, word_29 = 0;
};
static_assert(sizeof(PoolTexture) == 30 * 4);

enum class TexturePoolId : std::uint32_t { System = 0, Card = 1 };

struct TexturePool {
    std::array<PoolTexture, texture_record_count> textures{};
    std::uint32_t count = 0;
};

struct SizeCode {
    std::uint32_t code = 0, size = 0;
};

// A texture size and its level: 256 is level 0, each halving one level more.
struct SizeLevel {
    std::uint32_t size = 0;
    std::uint32_t level = 0;
};

// Where the level being written lies in the locked pixels.
struct TextureLockResult {
    std::uint32_t stride = 0;
    std::uint32_t pixels_handle = 0;
};

struct TextureFields {
    std::array<SizeCode, 5> size_codes{{{0, 256}, {1, 128}, {2, 64}, {3, 32}, {4, 1024}}};
    // Allocation scratch: the last kind was 3, and the counts as the current kind entry began.
    std::uint32_t last_kind_three = 0;
    std::uint32_t entry_card_count = 0, entry_system_count = 0;
    std::array<std::uint32_t, 5> kind_formats{0, 0xCC000003, 0xCC000003, 0xCC000003, 0xCC000004};
    // The texture kind the stage map's pixels are packed in and the race's map textures are made
    // in (0xCC000000 | n, n at most 4; 0: none described).
    std::uint32_t map_kind = 0xCC000003;
    TexturePool card;
    TexturePool system;

    std::array<SizeLevel, 5> size_levels{{{256, 0}, {128, 1}, {64, 2}, {32, 3}, {16, 4}}};
    std::uint8_t tone_on = 0;
    std::uint32_t brightness = 256;  // 256: unchanged
    std::uint32_t saturation = 256;
    std::array<std::uint8_t, 256> ramp{};
    TextureLockResult lock_result;

    TexturePool& pool(TexturePoolId id) { return id == TexturePoolId::Card ? card : system; }
};

}  // namespace zelk::gfx
