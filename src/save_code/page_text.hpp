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
// The save-code page's.
inline constexpr strings::TextId copy = 0x2108, paste = 0x2109, camera = 0x210A, back = 0x210B, keys = 0x210C,
                                 qr_whole = 0x210D, length = 0x2112, copied = 0x2113, clipboard_empty = 0x2114,
                                 parts_note = 0x2160, part_of = 0x2161, too_long = 0x2165, small_button = 0x2190,
                                 large_button = 0x2191, large_note = 0x2192, small_note = 0x2193;
// Applying a code and its question.
inline constexpr strings::TextId bad_code = 0x2115, confirm_title = 0x2119, in_code = 0x211A, now = 0x211B,
                                 row_made = 0x211C, row_program = 0x211D, row_best = 0x2120, row_setups = 0x2121,
                                 row_games = 0x2122, yes = 0x2123, no = 0x2124, done = 0x2125, failed = 0x2126,
                                 not_held = 0x2127, confirm_keys = 0x2128, note = 0x2129;
}  // namespace text_id

inline constexpr std::uint32_t page_typeface = 41;
inline constexpr std::int32_t line_top_above = 12;
inline constexpr std::int32_t wrapped_line_step = 30;

// A horizontal line, and a rectangle of them, in a colour 0xRRGGBB (RGB565 on a 16-bit screen).
void page_hline(gfx::GfxOwner& screen, std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t rgb);
void page_fill(gfx::GfxOwner& screen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::uint32_t rgb);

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
