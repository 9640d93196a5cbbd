// Glyph sources and the layout of a text held in the game's memory. A glyph table starts with
// one 32-bit offset per glyph; a glyph record holds its widths, blank rows above it and rows of
// pixel runs. The ink profile (64 rows of two bytes) lets tight fonts move each glyph left
// until its ink nearly touches the previous glyph's.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/place.hpp"

namespace zelk::text {

inline constexpr std::size_t jade_glyph_area = 5120;
inline constexpr std::size_t jade_record_size = 21;
inline constexpr std::size_t jade_font_size = 5145;
inline constexpr std::string_view read_past_text = "a read past a text or a font's glyph table";

// The jade font: a 5,120-byte glyph area, a 32-bit word, then a 21-byte record.
struct JadeFont {
    InlineSection<Image<jade_glyph_area>> glyphs;
    std::uint32_t word = 0;
    InlineSection<Image<jade_record_size>> record;
};

// A byte source of one of three kinds, each read at base + position.
struct GlyphSource {
    enum class Kind : std::uint8_t { Held, Jade, Palette };
    Kind kind = Kind::Held;
    std::uint32_t base = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> held;
    JadeFont* jade = nullptr;
    const std::array<std::uint32_t, 256>* palette = nullptr;
};

using InkProfile = std::array<std::array<std::uint8_t, 2>, 64>;

}  // namespace zelk::text

namespace zelk::plain_buffer {
// The byte at a position, or none past the source (or when base + position overflows).
std::optional<std::uint8_t> read_byte_at(const text::GlyphSource& source, std::uint32_t position);
std::optional<std::uint32_t> read_dword(const text::GlyphSource& source, std::uint32_t position);
// The 16-bit field at bytes 10 and 11 of a glyph record, and a field of kind 0-4 (1, 1, 1, 2 or
// 4 bytes) at a cursor that moves past it: "a glyph record past its table" when a byte is missing.
Result<std::uint16_t> read_record_u16(const text::GlyphSource& source, std::uint32_t record);
Result<std::uint32_t> read_field(const text::GlyphSource& source, std::uint32_t& cursor, std::uint32_t kind);
}  // namespace zelk::plain_buffer

namespace zelk::text {

// Updates the profile with glyph n and gives the narrowest gap.
Result<std::uint8_t> glyph_of(InkProfile& profile, const GlyphSource& source, std::uint32_t glyph);

// The typeface fields the layout uses (a typeface record is 32 bytes in the game's memory).
struct Typeface {
    std::uint8_t first = 0, last = 0;
    std::uint8_t alignment = 0;  // 0 none, 1 left, 2 right, 4 measure, others centre
    std::uint8_t flags = 0;      // bit 1: stop measuring past the area; bit 2: tight by ink profile
    std::int32_t spacing = 0, line_step = 0, y_offset = 0, two_byte_spacing = 0;
    std::int32_t line_count = 0;
    std::uint32_t glyph_table = 0;
    std::int32_t area_width = 0;
};

// Where glyphs go: the seven values of each glyph (1, line count, glyph number, x, y, glyph
// table, the sink's value) and the sink's ink profile.
class GlyphSink {
  public:
    virtual ~GlyphSink() = default;
    virtual std::uint32_t current_value() = 0;
    virtual Status glyph(const std::array<std::int32_t, 7>& record) = 0;
    InkProfile profile{};
};

struct LaidOut {
    std::uint32_t position = 0;  // in the text, after its end (or the start of the line that stopped)
    std::int32_t x = 0, y = 0;
    bool stopped = false;
};

// Lays the text at the place out line by line. A missing byte of the text or the font gives
// read_past_text; a sink error is passed up.
Result<LaidOut> lay_out_game_text(Typeface& typeface, const Place& text, const GlyphSource& source, std::int32_t x,
                                  std::int32_t y, GlyphSink& sink);

}  // namespace zelk::text
