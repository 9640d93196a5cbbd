// The steps that turn a texture's picture files into the pixels of its levels: the picture and
// its mask loaded into the current picture buffer (the mask moved to 0x40000), the pixels keyed
// or masked and toned, the halvings to the record's size, and each level's rows written into the
// texture store's surfaces.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::size_t texture_room_bytes = 0x40000;  // 256 x 256 pixels; the mask follows
inline constexpr std::string_view halves_to_nothing = "a picture that halves to nothing";
inline constexpr std::string_view record_without_format = "a texture's record without its format";
inline constexpr std::string_view format_names_none = "a texture's format that names no description";

struct TexturePicture {
    std::uint32_t buffer = 0;
    std::uint32_t width = 0, height = 0;
    bool not_loaded = false;
};

// The current buffer's first 0x40000 bytes set to 0xFF, then the picture loaded at a room of
// 256 x 256; a picture that does not load gives the cleared 256 x 256 picture, marked.
Result<TexturePicture> load_texture_picture(PathSource& path, GfxOwner& owner);

// With the record's mask mark 1: the mask loaded and moved to 0x40000; a mask that does not load
// makes the texture maskless.
Status load_mask_picture(PoolTexture& record, PathSource& path, GfxOwner& owner);

// Mask alpha (with a mask) or the colour keys (without), then the tone while it is on.
Status prepare_texture_pixels(const PoolTexture& record, std::uint32_t buffer, std::uint32_t width,
                              std::uint32_t height, GfxOwner& owner);

// The game error codes of the size look-ups: the picture width, the record's width, the picture
// height and the record's height not in the table, and the two halvings differing.
struct LevelShiftCodes {
    std::uint32_t picture_width, record_width, picture_height, record_height, unequal;
};
Result<std::uint32_t> texture_level_shift(const PoolTexture& record, std::uint32_t width,
                                          std::uint32_t height, const LevelShiftCodes& codes,
                                          const TextureFields& fields);

struct PictureSize {
    std::uint32_t width = 0, height = 0;
};
// The buffer's picture halved in place; gives the last size.
Result<PictureSize> halve_buffer_picture(GfxOwner& owner, std::uint32_t buffer, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t halvings);

// The first halvings that bring a picture to the record's size, then every level of the record
// (halving once more for each level after the first) written into its level surface in the
// kind's pixels.
Status write_texture_levels(GfxOwner& owner, const PoolTexture& record, const TexturePicture& picture,
                            std::uint32_t halvings);

}  // namespace zelk::gfx
