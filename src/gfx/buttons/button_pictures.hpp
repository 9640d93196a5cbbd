// Gamepad button symbols: 128 x 128 coverage pictures cut from each pad kind's built-in atlas,
// scaled on demand to the height of the text beside them and drawn in white onto the
// direct-colour screen surface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx::button_pictures {

inline constexpr std::uint32_t picture_side = 128;
inline constexpr std::size_t picture_bytes = picture_side * picture_side;

// Picture codes are the button numbers of the layout text (zelk/core/gfx/button_sheet.hpp).
inline constexpr std::uint8_t code_guide = 16;
inline constexpr std::uint8_t code_touchpad = 17;

// 128 rows of 128 coverage bytes, top row first.
using ButtonPicture = std::vector<std::uint8_t>;
using ButtonPictureSet = std::map<std::uint8_t, ButtonPicture>;

// Cuts a set from an 8-bit greyscale PNG atlas and a cell table in the layout text. None when
// the atlas does not decode or a cell is not 128 x 128 inside the atlas; a later cell of the same
// code replaces an earlier one.
std::optional<ButtonPictureSet> build_set(std::span<const std::uint8_t> atlas_png,
                                          std::string_view cell_table);

// The set of a kind (kinds other than 0 and 1 share kind 2's), built once on first use from the
// built-in atlas; null when that atlas cannot be used.
const ButtonPictureSet* load_set(std::uint8_t kind);

bool has_picture(std::uint8_t kind, std::uint8_t code);

// The first row and one past the last row holding a value above 63, each divided by 128.
struct InkRows {
    float top = 0;
    float bottom = 0;
    friend bool operator==(const InkRows&, const InkRows&) = default;
};
std::optional<InkRows> ink_rows(std::span<const std::uint8_t> picture);
std::optional<InkRows> picture_start(std::uint8_t kind, std::uint8_t code);

// The top (the glyph record's y offset plus the face's top_offset) and height of the text's
// first visible glyph: bytes up to 32 are passed over, the first above must lie in the face's
// range. None for a glyph of height 0, a failed glyph look-up or a text with no visible byte.
struct FirstGlyph {
    std::int32_t top = 0;
    std::int32_t height = 0;
    friend bool operator==(const FirstGlyph&, const FirstGlyph&) = default;
};
std::optional<FirstGlyph> first_glyph_extent(const Typeface& face, std::span<const std::uint8_t> text,
                                             GfxOwner& owner);

// Box-filters a 128 x 128 picture to size x size.
std::vector<std::uint8_t> box_filter(std::span<const std::uint8_t> picture, std::uint32_t size);

// A screen pixel blended toward white by coverage n.
std::uint32_t blend_white_32(std::uint32_t pixel, std::uint8_t n);
std::uint16_t blend_white_16(std::uint16_t pixel, std::uint8_t n);

inline constexpr std::string_view row_field = "a button picture's row";

// Draws a size x size coverage picture with its top-left corner at (x, y) on the locked screen,
// within the clip rectangle. Nothing is drawn into the picture buffer or at depths other than 16
// and 32 bits; a failed row read or write is the result.
Status draw_coverage(GfxOwner& owner, std::span<const std::uint8_t> coverage, std::int32_t size,
                     std::int32_t x, std::int32_t y);

}  // namespace zelk::gfx::button_pictures

namespace zelk::gfx {

// A size x size picture shared with the cache, which keeps it for the program's life.
using ScaledButtonPicture = std::shared_ptr<const std::vector<std::uint8_t>>;

// The kind's picture of the code scaled to size x size, or null when the kind has none.
ScaledButtonPicture scale_button_pictures(std::uint8_t kind, std::uint8_t code, std::uint32_t size);

// Draws the kind's picture of the code at (x, y), size x size; a size of 0 or less, or no
// picture, draws nothing.
Status draw_button_pictures(GfxOwner& owner, std::uint8_t kind, std::uint8_t code, std::int32_t x,
                            std::int32_t y, std::int32_t size);

}  // namespace zelk::gfx
