// How the save-code pages draw their texts: one typeface (slot 41), texts held as UTF-8 and made
// Windows-1252 only to draw or measure them, a line position whose text's top is 12 pixels above
// it, wrapped lines 30 pixels apart, and colours as 0xRRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/owner.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::strings {
struct LanguageOwner;
}

namespace zelk::save_code {

// The added texts of the save-code pages.
namespace text_id {
inline constexpr strings::TextId title = 0x2107, no_camera = 0x2116, looking = 0x2117, camera_denied = 0x2118,
                                 parts_read = 0x2162, parts_held = 0x2163, part_other = 0x2164,
                                 camera_name = 0x2180, camera_switch = 0x2181, camera_switch_touch = 0x2182;
}  // namespace text_id

inline constexpr std::uint32_t page_typeface = 41;
inline constexpr std::int32_t line_top_above = 12;
inline constexpr std::int32_t wrapped_line_step = 30;

void draw_line_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x, std::int32_t y);
// At x0 + (width - the text's width) / 2; a text wider than the width starts left of x0.
void draw_centred_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x0, std::int32_t width,
                       std::int32_t y);
// The text wrapped to w, its first h / 30 lines from line position y + 15 on.
void draw_wrapped_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h);
// The text when it fits the width; else its longest front part (whole characters) that fits
// with "..." after it; empty when not even "..." fits.
std::string fit_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t width);
std::int32_t page_text_width(gfx::GfxOwner& screen, std::string_view text);
std::int32_t glyph_width(gfx::GfxOwner& screen, char32_t character);

// The text with its first "{}" replaced by the value.
std::string fill_first_placeholder(std::string_view text, std::string_view value);
// The n-th run of `letters` bytes of the text (the last shorter), empty past the end or when the
// run is not UTF-8.
std::string text_line(std::string_view text, std::size_t letters, std::size_t n);
// The id's added text of the language (English before one is loaded) as UTF-8.
std::string page_text(strings::LanguageOwner* language, strings::TextId id);

}  // namespace zelk::save_code
