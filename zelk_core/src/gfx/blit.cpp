#include "zelk/core/gfx/blit.hpp"

#include <algorithm>

namespace zelk::gfx {

std::optional<std::uint32_t> PaletteLookup::operator()(std::uint8_t index) const {
    if (!words || std::size_t{index} * 4 + 4 > length) return std::nullopt;
    return words[index];
}

void BufferWriter::operator()(std::uint64_t offset, std::span<const std::uint8_t> run) {
    if (offset > bytes.size() || run.size() > bytes.size() - offset) {
        overflow = true;
        return;
    }
    std::copy(run.begin(), run.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

namespace {

constexpr std::string_view past_record = "a read past a glyph's record";
constexpr std::string_view other_pixel_size = "a glyph record of another pixel size than its target";

// The walk over a record's rows: fields and pixels read little-endian from the record.
struct RunState {
    std::span<const std::uint8_t> record;
    std::size_t at = 0;
    std::uint32_t field = 1;    // bytes of a count or skip field, and of a record pixel
    std::uint32_t written = 1;  // bytes written per pixel
    int format = 0;
    const GlyphColourLookup* lookup = nullptr;
    bool lookup_failed = false;
    std::vector<std::uint8_t> scratch;

    bool read_field(std::uint32_t& value) {
        if (record.size() < field || at > record.size() - field) return false;
        value = 0;
        for (std::uint32_t i = 0; i < field; ++i) value |= std::uint32_t{record[at + i]} << (8 * i);
        at += field;
        return true;
    }
    bool holds_pixels(std::uint64_t count) const { return count * field <= record.size() - at; }
    bool skip_pixels(std::uint64_t count) {
        if (!holds_pixels(count)) return false;
        const std::uint64_t bytes = count * field;
        at += bytes;
        return true;
    }
    // Writes `count` pixels from the read position at the target offset.
    bool write_run(std::uint64_t count, std::uint64_t offset, const GlyphPixelWriter& writer) {
        const std::uint64_t bytes = count * field;
        if (bytes > record.size() - at) return false;
        if (format == 1 || format == 2) {
            scratch.assign(count * written, 0);
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint32_t colour = 0;
                if (auto got = (*lookup)(record[at + i]))
                    colour = *got;
                else
                    lookup_failed = true;
                for (std::uint32_t b = 0; b < written; ++b)
                    scratch[i * written + b] = static_cast<std::uint8_t>(colour >> (8 * b));
            }
            writer(offset, scratch);
        } else {
            writer(offset, record.subspan(at, bytes));
        }
        at += bytes;
        return true;
    }
};

std::optional<std::uint32_t> word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (bytes.size() < at + 4) return std::nullopt;
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

Status draw2d::blit_glyph(std::span<const std::uint8_t> record, std::int32_t x, std::int32_t y,
                          const GlyphColourLookup& lookup, bool palette_given, const BlitTarget& target,
                          const GlyphClip& clip, GlyphExtent& extent, const GlyphPixelWriter& writer) {
    const auto first = word_at(record, 0);
    if (!first) return Error::bad_input(std::string(past_record));
    RunState run;
    run.record = record;
    run.lookup = &lookup;
    std::int64_t xo, yo, xs, ys;
    if (*first < 0xFFFFFFFCu) {
        run.format = target.bits_per_pixel == 16 ? 1 : target.bits_per_pixel == 32 ? 2 : 0;
        run.written = run.format == 1 ? 2 : run.format == 2 ? 4 : 1;
        xo = record[0], yo = record[1], xs = record[2], ys = record[3];
        run.at = 4;
    } else {
        if (record.size() < 12) return Error::bad_input(std::string(past_record));
        run.format = *first == 0xFFFFFFFEu ? 3 : 4;
        run.field = run.written = run.format == 3 ? 2 : 4;
        auto u16 = [&](std::size_t at) {
            return std::int64_t{record[at]} | std::int64_t{record[at + 1]} << 8;
        };
        xo = u16(4), yo = u16(6), xs = u16(8), ys = u16(10);
        run.at = 12;
    }
    // The row is placed by the target's bytes a pixel and the runs by the bytes a pixel they
    // write: a record whose written pixels are of another size (a long record's own, a short
    // one's by the target's bits) would put its runs outside the clip.
    if (run.written != target.bytes_per_pixel) return Error::bad_input(std::string(other_pixel_size));
    const std::int64_t X = std::int64_t{x} + xo;
    const std::int64_t Y = std::int64_t{y} + yo;
    const std::int64_t skip_left = X < clip.left ? clip.left - X : 0;
    const std::int64_t end = X + xs - 1 > clip.right ? clip.right - X + 1 : xs;
    const std::int64_t width = end - skip_left;
    if (width <= 0) {
        extent.skip_left = static_cast<std::int32_t>(skip_left);
        return ok();
    }
    const std::int64_t skip_top = Y < clip.top ? clip.top - Y : 0;
    const std::int64_t rows_end = Y + ys - 1 > clip.bottom ? clip.bottom - Y + 1 : ys;
    const std::int64_t rows = rows_end - skip_top;
    if (rows <= 0) {
        extent.skip_left = static_cast<std::int32_t>(skip_left);
        extent.drawn_width = static_cast<std::int32_t>(width);
        extent.skip_top = static_cast<std::int32_t>(skip_top);
        return ok();
    }
    std::uint32_t count = 0, skip = 0;
    for (std::int64_t r = 0; r < skip_top; ++r) {
        while (true) {
            if (!run.read_field(count)) return Error::bad_input(std::string(past_record));
            if (count == 0) break;
            if (!run.read_field(skip) || !run.skip_pixels(count))
                return Error::bad_input(std::string(past_record));
        }
    }
    const bool clipped = width != xs;
    std::int64_t row_offset = (Y + skip_top) * target.pitch + X * std::int64_t{target.bytes_per_pixel};
    for (std::int64_t r = 0; r < rows; ++r, row_offset += target.pitch) {
        std::int64_t column = 0;  // the glyph column of the read position
        while (true) {
            if (!run.read_field(count)) return Error::bad_input(std::string(past_record));
            if (count == 0) break;
            if (!run.read_field(skip)) return Error::bad_input(std::string(past_record));
            column += skip;
            std::int64_t from = column, to = column + count;  // pixels [from, to) of this run
            // Only the part of a run inside the glyph's drawn columns reaches the writer: a record
            // whose runs pass the glyph's width would otherwise draw outside the clip.
            // A run whose pixels pass the record's end is refused before any of it is drawn.
            if (!run.holds_pixels(count)) return Error::bad_input(std::string(past_record));
            const std::int64_t lo = std::max(from, skip_left), hi = std::min(to, end);
            if (lo >= hi) {
                if (!run.skip_pixels(count)) return Error::bad_input(std::string(past_record));
            } else {
                if (!run.skip_pixels(static_cast<std::uint64_t>(lo - from)) ||
                    !run.write_run(static_cast<std::uint64_t>(hi - lo),
                                   static_cast<std::uint64_t>(row_offset + lo * run.written), writer) ||
                    !run.skip_pixels(static_cast<std::uint64_t>(to - hi)))
                    return Error::bad_input(std::string(past_record));
            }
            column = to;
        }
    }
    if (run.lookup_failed)
        return Error::bad_input(palette_given ? "a colour past a palette's allocation"
                                              : "a palette-indexed glyph drawn with no palette");
    extent = {static_cast<std::int32_t>(skip_left), static_cast<std::int32_t>(width),
              static_cast<std::int32_t>(skip_top), clipped ? 0 : static_cast<std::int32_t>(rows)};
    return ok();
}

}  // namespace zelk::gfx
