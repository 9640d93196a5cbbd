// Readers of the session's material record (the TextureInfos block): 256 texture infos of 64
// bytes, then 1,200 material rows of 128 bytes; the pixel layouts named by handles; the haze
// blend of the view-work record; and the build of the texture infos from the course info.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/owner_cell.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

using MaterialPlace = BlockPlace<blocks::TextureInfos>;

inline constexpr std::size_t texture_info_bytes_total = 0x4000;
inline constexpr std::uint32_t texture_info_words = 4096;
inline constexpr std::uint32_t material_words = 42496;
static_assert(blocks::TextureInfos::size == material_words * 4);

inline constexpr std::string_view info_bytes_past = "a texture info's bytes past the texture infos";
inline constexpr std::string_view info_byte_past = "a texture info's byte past the table";
inline constexpr std::string_view grid_what = "a material record's bytes";
inline constexpr std::string_view layout_names_none = "a pixel layout's handle that names none";
inline constexpr std::string_view kind_past_info = "a texture kind past the course info";
inline constexpr std::string_view outside_info = "a read outside the course info";

// Byte b (0..3) of texture-info word n.
Result<std::uint8_t> texture_info_bytes(const MaterialPlace& place, std::uint32_t n, std::uint32_t b);
// The 16-bit value at bytes b and b + 1 of word n; it never crosses into the next word.
Result<std::uint16_t> texture_info_half(const MaterialPlace& place, std::uint32_t n, std::uint32_t b);
// Byte r * 64 + c of the texture infos; past them the listed-dwords line is reported.
Result<std::uint8_t> texture_info_byte(const MaterialPlace& place, std::uint32_t r, std::uint32_t c);
// destination.size() bytes from 16,384 + r * 128 + c; the first byte past the record stops the
// copy (the bytes before it stay) with the listed-dwords line.
Status read_grid_bytes(const MaterialPlace& place, std::uint32_t r, std::uint32_t c,
                       std::span<std::uint8_t> destination);

// A pixel layout: the layout code and four channel masks.
struct PixelLayout {
    std::uint32_t code = 0;
    std::array<std::uint32_t, 4> masks{};
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};
inline constexpr std::uint32_t screen_layout_handle = 0xCD000000u;
inline constexpr std::uint32_t pool_layout_handle = 0xCD000100u;  // + k, k of 0..4
inline constexpr std::size_t pool_entry_size = 32;
inline constexpr std::size_t pool_entry_code = 24;
// The picture pool's table of five layout entries (masks at 0..15, the code at byte 24).
using PoolLayouts = std::array<std::array<std::uint8_t, pool_entry_size>, 5>;

// The layout a handle names: the screen's (under a shared borrow of its section) or a pool
// surface's; any other handle is refused.
Result<PixelLayout> pixel_layout(InlineSection<PixelLayout>& screen, const PoolLayouts& pool,
                                 std::uint32_t handle);

// The colour's red, green and blue moved toward the view-work record's haze levels by t / 256,
// clamped to 0..255; the alpha byte kept.
std::uint32_t blend_to_haze(Session& session, std::uint32_t colour, std::int32_t t);
inline constexpr std::size_t haze_levels_at = 8268;

// Builds the 256 texture infos from the course info's 128-byte texture-kind records named by
// the view-work record's kind numbers (bytes 256..1,279); an absent course info does nothing.
// Every record is read before anything is written.
Status build_texture_infos(Session& session);
inline constexpr std::size_t kind_numbers_at = 256;

}  // namespace zelk::session
