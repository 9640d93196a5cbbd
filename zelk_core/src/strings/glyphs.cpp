/*
 * Lays out game text by walking its bytes and handing positioned glyphs to a sink. Bytes of the
 * glyph table come from read_byte_at, which puts the storage kinds behind one address range and
 * gives nothing outside it. lay_out_game_text takes the text line by line and has Walker walk a
 * line up to twice, once to measure for the alignment and once to draw. With face flag 4, glyph_of
 * pulls neighbours together, using the profile in the sink that each glyph leaves for the next.
 */
#include "zelk/core/strings/glyphs.hpp"

#include <algorithm>

namespace zelk::plain_buffer {

std::optional<std::uint8_t> read_byte_at(const text::GlyphSource& source, std::uint32_t position) {
    std::uint32_t at = 0;
    // A sum past 32 bits would wrap to the start of the table, so it counts as no byte.
    if (__builtin_add_overflow(source.base, position, &at)) return std::nullopt;
    switch (source.kind) {
    case text::GlyphSource::Kind::Held:
        if (!source.held || at >= source.held->size()) return std::nullopt;
        return (*source.held)[at];
    case text::GlyphSource::Kind::Jade:
        if (!source.jade || at >= text::jade_font_size) return std::nullopt;
        // Three regions lie end to end: the glyph area, the four bytes of word with the lowest
        // first, and the record.
        if (at < text::jade_glyph_area) return source.jade->glyphs.read()->data()[at];
        if (at < text::jade_glyph_area + 4) return static_cast<std::uint8_t>(source.jade->word >> (8 * (at - text::jade_glyph_area)));
        return source.jade->record.read()->data()[at - text::jade_glyph_area - 4];
    case text::GlyphSource::Kind::Palette:
        if (!source.palette || at >= 1024) return std::nullopt;
        // Palette entries are read as four bytes each, lowest first: byte 6 is bits 16 to 23 of
        // entry 1.
        return static_cast<std::uint8_t>((*source.palette)[at / 4] >> (8 * (at % 4)));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> read_dword(const text::GlyphSource& source, std::uint32_t position) {
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
        std::uint32_t at = 0;
        if (__builtin_add_overflow(position, k, &at)) return std::nullopt;
        const auto byte = read_byte_at(source, at);
        if (!byte) return std::nullopt;
        value |= std::uint32_t{*byte} << (8 * k);
    }
    return value;
}

namespace {
constexpr std::string_view record_past = "a glyph record past its table";
Result<std::uint32_t> little_endian(const text::GlyphSource& source, std::uint32_t at, std::uint32_t size) {
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < size; ++k) {
        const auto byte = at + k < at ? std::nullopt : read_byte_at(source, at + k);
        if (!byte) return Error::bad_input(std::string(record_past));
        value |= std::uint32_t{*byte} << (8 * k);
    }
    return value;
}
}  // namespace

Result<std::uint16_t> read_record_u16(const text::GlyphSource& source, std::uint32_t record) {
    if (record > UINT32_MAX - 10) return Error::bad_input(std::string(record_past));  // no wrapping round
    return static_cast<std::uint16_t>(ZELK_TRY(little_endian(source, record + 10, 2)));
}

// Kinds 0 to 2 take one byte, 3 takes two, and 4 or more take four. cursor moves only after a
// successful read, so on an error it still points at the field that failed.
Result<std::uint32_t> read_field(const text::GlyphSource& source, std::uint32_t& cursor, std::uint32_t kind) {
    static constexpr std::uint32_t sizes[] = {1, 1, 1, 2, 4};
    const std::uint32_t size = sizes[std::min<std::uint32_t>(kind, 4)];
    const std::uint32_t value = ZELK_TRY(little_endian(source, cursor, size));
    cursor += size;
    return value;
}

}  // namespace zelk::plain_buffer

namespace zelk::text {
namespace {

constexpr std::string_view glyph_past = "a glyph past the glyph table";
constexpr std::string_view record_past_table = "a glyph record past the glyph table";

Error failed_read() { return Error::bad_input(std::string(read_past_text)); }

// The byte at a record's offset plus a step, counted wide: a sum past 32 bits reads nothing
// rather than wrapping round to the start of the table.
std::optional<std::uint8_t> record_byte(const GlyphSource& source, std::uint64_t at) {
    if (at > UINT32_MAX) return std::nullopt;
    return plain_buffer::read_byte_at(source, static_cast<std::uint32_t>(at));
}

// Where glyph n's record starts: the word at n x 4 of the table, counted wide so that a large
// glyph number (a two-byte code of a typeface whose range is upside down) reads nothing rather
// than another glyph's entry.
std::optional<std::uint32_t> record_offset(const GlyphSource& source, std::uint32_t glyph) {
    if (glyph > UINT32_MAX / 4) return std::nullopt;
    return plain_buffer::read_dword(source, 4 * glyph);
}

}  // namespace

// Finds how far the glyph can move left towards the one before it. A profile row holds in [0] the
// blank width at the right of the last glyph, and in [1] the earlier blank plus this glyph's own
// at the left; the smallest [1] is the result. After four header bytes, each pixel row is a series
// of runs, made of a count, a blank and count bytes, and a count of 0 closes it.
Result<std::uint8_t> glyph_of(InkProfile& profile, const GlyphSource& source, std::uint32_t glyph) {
    const auto record = record_offset(source, glyph);
    if (!record) return Error::bad_input(std::string(glyph_past));
    std::uint64_t cursor = *record;
    auto byte = [&](std::uint64_t at) -> Result<std::uint8_t> {
        const auto b = record_byte(source, at);
        if (!b) return Error::bad_input(std::string(record_past_table));
        return *b;
    };
    const std::uint8_t h = ZELK_TRY(byte(cursor + 2));
    // With 0 in byte 2 the profile stays as the glyph before left it, and glyph_width takes the
    // width from byte 0 instead.
    if (h == 0) return std::uint8_t{0};
    const std::uint8_t s = ZELK_TRY(byte(cursor + 1));
    // Rows above the glyph's first count its whole width as blank on the left, but leave 0 for the
    // next glyph.
    for (std::uint32_t r = 0; r < s && r < 64; ++r) profile[r] = {0, static_cast<std::uint8_t>(profile[r][0] + h)};
    const std::uint8_t k = ZELK_TRY(byte(cursor + 3));
    cursor += 4;
    // Counted wide: a glyph starting low in a tall cell has rows past 255, which lie below the profile.
    std::uint32_t row = s;
    for (std::uint32_t n = 0; n < k; ++n, ++row) {
        std::uint8_t sum = 0, first_blank = 0;
        bool empty = true;
        while (true) {
            const std::uint8_t count = ZELK_TRY(byte(cursor++));
            if (count == 0) break;
            const std::uint8_t blank = ZELK_TRY(byte(cursor++));
            if (empty) first_blank = blank;
            empty = false;
            sum = static_cast<std::uint8_t>(sum + count + blank);
            // The pixel values are not used, but reading them makes a record that is cut short an
            // error.
            for (std::uint32_t c = 0; c < count; ++c) ZELK_TRY(byte(cursor++));
        }
        if (row >= 64) continue;
        // With 3 left by the last glyph, width 8 and one run of count 4 and blank 2, sum is 6 and
        // the entry becomes {2, 5}.
        profile[row] = empty ? std::array<std::uint8_t, 2>{h, static_cast<std::uint8_t>(profile[row][0] + h)}
                             : std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(h - sum),
                                                           static_cast<std::uint8_t>(profile[row][0] + first_blank)};
    }
    // Rows below the glyph take over the old blank unchanged and leave half the width to the next
    // glyph.
    for (std::uint32_t r = row; r < 64; ++r) profile[r] = {static_cast<std::uint8_t>(h / 2), profile[r][0]};
    std::uint8_t narrowest = 0xFF;
    for (const auto& entry : profile) narrowest = std::min(narrowest, entry[1]);
    return narrowest;
}

namespace {

struct Walker {
    Typeface& face;
    const Place& text;
    const GlyphSource& source;
    GlyphSink& sink;

    Result<std::uint8_t> text_byte(std::uint32_t position) const {
        const std::uint64_t at = std::uint64_t{text.base} + position;
        if (at >= text.ops->len(text.object)) return failed_read();
        return text.ops->read_byte(text.object, at);
    }

    Result<std::int32_t> glyph_width(std::uint32_t glyph) const {
        const auto record = record_offset(source, glyph);
        if (!record) return failed_read();
        const auto narrow = record_byte(source, std::uint64_t{*record} + 2);
        if (!narrow) return failed_read();
        if (*narrow != 0) return std::int32_t{*narrow};
        const auto wide = plain_buffer::read_byte_at(source, *record);
        if (!wide) return failed_read();
        return std::int32_t{*wide};
    }

    // Moves the pen the same way when measuring and when drawing, so that both walks of a line
    // agree. The pull to the left comes before the glyph is sent, the advance after it.
    Status place_glyph(std::int32_t& pen, std::uint32_t glyph, std::int32_t spacing, std::int32_t y, bool draw) {
        if (face.flags & 4) {
            auto gap = glyph_of(sink.profile, source, glyph);
            if (!gap) return failed_read();
            pen -= *gap;
        }
        if (draw) {
            const std::int32_t value = static_cast<std::int32_t>(sink.current_value());
            ZELK_TRY(sink.glyph({1, face.line_count, static_cast<std::int32_t>(glyph), pen, y,
                                 static_cast<std::int32_t>(face.glyph_table), value}));
        }
        pen += spacing + ZELK_TRY(glyph_width(glyph));
        return ok();
    }

    struct LineEnd {
        std::uint32_t position = 0;  // of the 0 or 10 that ended the line
        std::uint8_t code = 0;
        std::int32_t pen = 0;
        std::int32_t last_spacing = 0;
        bool stopped = false;
    };

    // One walk of a line from `position`; measuring when not drawing.
    Result<LineEnd> walk(std::uint32_t position, std::int32_t pen, std::int32_t& y, bool draw) {
        LineEnd end;
        const std::uint32_t glyphs = std::uint32_t{face.last} - face.first + 1;
        // The face's own range is tested first, so a control code inside it is drawn as a glyph.
        // Below the range, codes 1 to 13 other than 10 move the pen left by their own value.
        while (true) {
            const std::uint8_t code = ZELK_TRY(text_byte(position));
            std::optional<std::uint32_t> glyph;
            std::int32_t spacing = 0;
            if (code >= face.first && code <= face.last) {
                glyph = code - face.first;
                spacing = face.spacing;
                position += 1;
            } else if (code > face.last) {
                position += 1;
            } else if (code == 0 || code == 10) {
                end.position = position;
                end.code = code;
                end.pen = pen;
                return end;
            } else if (code == 15) {
                // Only the drawing walk applies this signed shift, or a line walked twice would
                // move twice. It stays in force for later lines, since y is the caller's pen.
                if (draw) y += static_cast<std::int8_t>(ZELK_TRY(text_byte(position + 1)));
                position += 2;
            } else if (code == 14) {
                pen += static_cast<std::int8_t>(ZELK_TRY(text_byte(position + 1)));
                position += 2;
            } else if (code >= 16) {
                const std::uint8_t next = ZELK_TRY(text_byte(position + 1));
                // Two-byte glyphs are numbered after the one-byte ones. A face from 32 to 126 has
                // 95 of those, so the pair 16, 6 gives 6 / 2 + 95 = 98.
                glyph = ((code - 16u) * 256u + next) / 2 + glyphs;
                spacing = face.two_byte_spacing;
                position += 2;
            } else {
                pen -= code;
                position += 1;
            }
            if (!glyph) continue;
            ZELK_TRY(place_glyph(pen, *glyph, spacing, y, draw));
            // Kept so that the caller can leave the spacing after the last glyph out of the line
            // width.
            end.last_spacing = spacing;
            // Widths compare unsigned, as the game's do: a line pulled left of its start counts as wide.
            if (!draw && (face.flags & 2) &&
                static_cast<std::uint32_t>(pen) > static_cast<std::uint32_t>(face.area_width)) {
                // position and pen keep their zeros on this path, so the caller has to test
                // stopped first.
                end.stopped = true;
                return end;
            }
        }
    }
};

}  // namespace

// Alignment 0 draws at x without measuring; 1 also draws at x but measures first, so flag 2 can
// stop it before a line that is too wide. The result's first value is the position after the
// closing 0, or the start of the line that did not fit.
Result<LaidOut> lay_out_game_text(Typeface& face, const Place& text, const GlyphSource& source, std::int32_t x,
                                  std::int32_t y, GlyphSink& sink) {
    Walker walker{face, text, source, sink};
    std::int32_t pen_y = y + face.y_offset;
    std::uint32_t line = 0;
    while (true) {
        if (face.flags & 4) sink.profile = {};
        std::int32_t pen_x = x;
        if (face.alignment != 0) {
            const auto measured = ZELK_TRY(walker.walk(line, 0, pen_y, false));
            if (measured.stopped) return LaidOut{line, x, pen_y, true};
            const std::int32_t width = measured.pen - measured.last_spacing;
            if (face.alignment == 4) {
                // Alignment 4 sends no glyph: it counts the lines and widens area_width in the
                // face, where a later call finds both.
                face.line_count += 1;
                if (static_cast<std::uint32_t>(width) > static_cast<std::uint32_t>(face.area_width))
                    face.area_width = width;
                if (measured.code == 0) return LaidOut{measured.position + 1, x, pen_y, false};
                pen_y += face.line_step;
                line = measured.position + 1;
                continue;
            }
            // With x 100, area 200 and width 150, the line starts at 150 when set right and at 125
            // when centred.
            if (face.alignment == 2) pen_x = x + (face.area_width - width);
            else if (face.alignment != 1) pen_x = x + ((face.area_width - width) >> 1);
            // Measuring left its last glyph in the profile, which would shift the first glyph
            // drawn.
            if (face.flags & 4) sink.profile = {};
        }
        const auto drawn = ZELK_TRY(walker.walk(line, pen_x, pen_y, true));
        if (drawn.code == 0) return LaidOut{drawn.position + 1, x, pen_y, false};
        pen_y += face.line_step;
        line = drawn.position + 1;
    }
}

}  // namespace zelk::text
