// The graphics owner's texture fields: the 320 pool texture records, the size-to-level table,
// the tone of the texture pictures being loaded and the lock result of the level being written.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::gfx {

inline constexpr std::size_t texture_record_count = 320;
inline constexpr std::size_t texture_level_surfaces = 9;
inline constexpr std::uint32_t texture_kind_base = 0xCC000000;  // | texture kind 0 .. 4
inline constexpr std::uint32_t texture_kind_count = 5;

struct TextureRecord {
    std::uint32_t width = 0, height = 0;
    std::uint32_t format = 0;  // texture_kind_base | kind; 0: none
    std::uint32_t level_count = 0;
    std::array<std::uint32_t, texture_level_surfaces> levels{};  // level surface handles; 0: none
    std::uint32_t mask_mark = 0;                                 // 1: the texture has a mask picture
    std::uint32_t after_mask = 0;                                // 1 until the first icon is pasted in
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
    std::array<TextureRecord, texture_record_count> records{};
    std::array<SizeLevel, 5> size_levels{{{256, 0}, {128, 1}, {64, 2}, {32, 3}, {16, 4}}};
    std::uint8_t tone_on = 0;
    std::uint32_t brightness = 256;  // 256: unchanged
    std::uint32_t saturation = 256;
    std::array<std::uint8_t, 256> ramp{};
    TextureLockResult lock_result;
};

}  // namespace zelk::gfx
