/*
 * Draws and measures the save-code pages' texts and paints their plain rectangles. Centring,
 * wrapping and shortening all measure through page_text_width, and what is drawn ends in
 * draw_line_text, which converts the UTF-8 text for the typeface. No state is kept between calls:
 * the pixel size for colours is read from the screen's lock each time.
 */
#include "save_code/page_text.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "gfx/draw2d/rect.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "shell/on_screen_keyboard/osk_draw.hpp"
#include "strings/language_text.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/gfx/wrap_text.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::save_code {
namespace {

constexpr std::string_view ellipsis = "...";
constexpr std::int32_t wrapped_first_line = 15;

// The byte offsets where the text's characters begin, and its length at the end.
std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    // Bytes of the form 10xxxxxx continue a character, so the others start one. The bytes 61 C3 A9
    // give 0, 1, 3; an empty text gives 0 alone.
    for (std::size_t k = 0; k < text.size(); ++k)
        if ((static_cast<std::uint8_t>(text[k]) & 0xC0) != 0x80) starts.push_back(k);
    starts.push_back(text.size());
    return starts;
}

// The value's range picks one to four bytes: the lead byte holds the top bits and each later byte
// six more. 0x20AC gives E2 82 AC.
std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

}  // namespace

// The colour is handed over as a palette of one entry, already converted to the screen's pixel
// format.
void page_hline(gfx::GfxOwner& screen, std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t rgb) {
    const std::array<std::uint32_t, 1> colour{shell::screen_colour(rgb, screen.surface.lock.bytes_per_pixel)};
    gfx::draw_hline(x, y, length, 0, gfx::PaletteRef{std::span<const std::uint32_t>(colour), 0}, screen);
}

// Covers rows y to y + height - 1; a height of 0 or less draws nothing.
void page_fill(gfx::GfxOwner& screen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::uint32_t rgb) {
    for (std::int32_t row = y; row < y + height; ++row) page_hline(screen, x, row, width, rgb);
}

void draw_line_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x, std::int32_t y) {
    // The layout reads a game text up to its 0 byte.
    std::string bytes = strings::to_windows_1252(text);
    bytes.push_back('\0');
    // A text that cannot be drawn leaves its line empty; the page goes on.
    (void)gfx::draw_text(page_typeface, gfx::text_bytes(bytes), x, y - line_top_above, screen);
}

std::int32_t page_text_width(gfx::GfxOwner& screen, std::string_view text) {
    return gfx::str_width(text, screen);
}

void draw_centred_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x0, std::int32_t width,
                       std::int32_t y) {
    // A text 50 wide in a width of 100 from x0 = 16 starts at 16 + 25 = 41.
    draw_line_text(screen, text, x0 + (width - page_text_width(screen, text)) / 2, y);
}

void draw_wrapped_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h) {
    // A height of 90 gives at most 3 lines, at y + 15, y + 45 and y + 75; the lines past that are
    // dropped. A negative height counts as 0.
    const std::int32_t most = std::max(h / wrapped_line_step, 0);
    if (most == 0) return;
    const std::vector<std::string> lines =
        gfx::wrap_text(text, w, [&](std::string_view line) { return page_text_width(screen, line); });
    for (std::int32_t i = 0; i < most && static_cast<std::size_t>(i) < lines.size(); ++i)
        draw_line_text(screen, lines[i], x, y + wrapped_first_line + wrapped_line_step * i);
}

std::string fit_text(gfx::GfxOwner& screen, std::string_view text, std::int32_t width) {
    if (page_text_width(screen, text) <= width) return std::string(text);
    // Cutting only at these offsets keeps multi-byte characters whole.
    const std::vector<std::size_t> starts = character_starts(text);
    // starts holds n + 1 offsets for n characters: try the first n - 1, n - 2, ..., 0.
    for (std::size_t k = starts.size() - 1; k-- > 0;) {
        // The dots are measured with the front part because they take room too. At k = 0 they
        // stand alone, the last try before the empty result.
        std::string candidate(text.substr(0, starts[k]));
        candidate += ellipsis;
        if (page_text_width(screen, candidate) <= width) return candidate;
    }
    return {};
}

std::int32_t glyph_width(gfx::GfxOwner& screen, char32_t character) {
    return page_text_width(screen, utf8_of(character));
}

// Two placeholders are filled by two nested calls, the inner one taking the first. A text without
// one comes back unchanged.
std::string fill_first_placeholder(std::string_view text, std::string_view value) {
    std::string out(text);
    if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string text_line(std::string_view text, std::size_t letters, std::size_t n) {
    // The division rounds up: 45 bytes in runs of 20 make 3 lines, so n = 2 gives the last 5 bytes
    // and n = 3 nothing. Testing letters first keeps a 0 from reaching the division.
    if (letters == 0 || n >= (text.size() + letters - 1) / letters) return {};
    const std::string_view run = text.substr(n * letters, letters);
    // Runs are counted in bytes, so one may cut a character in two; such a run gives an empty
    // line.
    if (!text::is_utf8(run)) return {};
    return std::string(run);
}

std::string page_text(strings::LanguageOwner* language, strings::TextId id) {
    return strings::from_windows_1252(language::added_text_of(language, id));
}

}  // namespace zelk::save_code
