// Laying a text out through a typeface: the drawing target a layout hands its glyphs to, the
// glyph request it hands over, and the layout itself, which walks the text's bytes (control
// codes, one- and two-byte glyph codes, line ends) and either draws or only measures.
#pragma once

#include <cstdint>
#include <span>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "draw_calls/frame_record/typefaces.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/strings/glyphs.hpp"

namespace zelk::gfx {

// The right edge of the glyphs placed so far on a line, 64 rows of two bytes.
using KerningProfile = text::InkProfile;

inline constexpr std::string_view read_past_text = text::read_past_text;

struct GlyphRequest {
    std::uint32_t mode = 1;  // colour the glyph through the palette
    std::uint32_t palette = 0;
    std::uint32_t glyph = 0;
    std::int32_t x = 0, y = 0;  // the top-left corner of the glyph's cell
    std::uint32_t glyph_table = 0;
    std::int32_t clip_right = 0;
    friend bool operator==(const GlyphRequest&, const GlyphRequest&) = default;
};

// Where a layout draws: the screen or picture buffer through the gfx owner, or a notice row.
class TextSink {
  public:
    virtual ~TextSink() = default;
    // The glyph store whose first member is the typeface table: to read fonts, and to write slots.
    virtual GlyphStore& glyph_store() = 0;
    virtual GlyphStore& glyph_store_mut() = 0;
    // Whether a typeface changed by a layout is written back into its slot.
    virtual bool keeps_typefaces() const = 0;
    virtual KerningProfile kerning_profile() = 0;
    virtual void set_kerning_profile(const KerningProfile& profile) = 0;
    // The inclusive right edge of the target's clip area.
    virtual std::int32_t clip_right() = 0;
    virtual Status draw_glyph(const GlyphRequest& request) = 0;
};

// Where a layout ended: the position after the text's 0 (or the first byte of the line where
// it stopped), the caller's start x, the pen's y on the last line, and whether it stopped
// before a line wider than the box.
using TextEnd = text::LaidOut;

// Lays the text out from (x, y). In measure mode (alignment 4) nothing is drawn and the face
// collects the line count in `palette` and the widest line in `box_width`. A missing byte of the
// text or the font fails with read_past_text; a failure of the sink passes up unchanged. The
// profile is the sink's copy, handed back by the caller.
Result<TextEnd> lay_out_text(Typeface& face, std::span<const std::uint8_t> text, const GlyphSource& source,
                             std::int32_t x, std::int32_t y, TextSink& sink, KerningProfile& profile);

}  // namespace zelk::gfx
