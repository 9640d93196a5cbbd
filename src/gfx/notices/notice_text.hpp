// Notices: a text first drawn into a picture of its own, then put on the direct-colour screen at
// any scale, filtered, with a chosen intensity, either in its colours or as a dark shadow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gfx/owner.hpp"

namespace zelk::gfx {

// The key colours the notice row is filled with; pixels equal to it are transparent.
inline constexpr std::uint32_t notice_key_16 = 0xF81F;
inline constexpr std::uint32_t notice_key_32 = 0xFF00FF;

struct NoticePicture {
    std::vector<std::uint8_t> pixels;   // rows of width x bytes_per_pixel bytes, top row first
    std::uint32_t bytes_per_pixel = 4;  // 2 or 4
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t key = notice_key_32;
};

// Screen pixel (c, r) shows the picture point ((c + 0.5 - x_origin) / x_scale,
// (r + 0.5 - y_origin) / y_scale).
struct NoticePlacement {
    float x_origin = 0, y_origin = 0;
    float x_scale = 1, y_scale = 1;
};

struct NoticeRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// Colour puts the picture's pixels; dark puts black with the picture's brightness as coverage.
enum class NoticeMode : std::uint8_t { Colour = 0, Dark = 1 };

// The size of the screen the notice is put on.
struct NoticeScreen {
    std::int32_t width = 0, height = 0;
};

inline constexpr std::string_view notice_row_field = "a notice's row";

// The picture pixel (column, row) as a 32-bit word, or none outside the picture (or its bytes).
std::optional<std::uint32_t> notice_pixel(const NoticePicture& picture, std::int64_t column,
                                          std::int64_t row);

// (red + green + blue) / 765 of a picture pixel; 0 outside the picture and on the key colour.
float notice_brightness(const NoticePicture& picture, std::int64_t column, std::int64_t row);

// Puts the picture on the locked screen over the target rectangle. Nothing is drawn into the
// picture buffer, without locked pixels, or at depths other than 2 and 4 bytes a pixel; a row
// whose pixels cannot be read is skipped, one that cannot be written back is fatal.
void notice_text(const NoticeScreen& screen, GfxOwner& owner, const NoticePicture& picture,
                 const NoticePlacement& placement, const NoticeRect& target, std::uint8_t intensity,
                 NoticeMode mode);

// The blend of a 4-byte notice pixel of the colour at alpha a into the old screen pixel.
std::uint32_t blend_notice_pixel(std::uint32_t old, std::uint32_t colour, std::uint32_t alpha);

}  // namespace zelk::gfx
