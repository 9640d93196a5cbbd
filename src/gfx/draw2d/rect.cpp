/*
 * Clips a shape to byte runs or pixel offsets first and draws it afterwards, so the clipping
 * functions touch neither the owner nor the surface. Drawing then takes one of two routes: rect
 * writes the runs as they are, while rect_via_quads starts from the pixel offsets, tries to turn
 * them into screen rectangles and falls back to byte writes. Both first store the clipping in the
 * owner's scratch and end in write_runs when bytes are to be written. The public draw calls pick
 * the route, then note the unclipped shape together with the clip rectangle if the surface is one
 * that is noted.
 */
#include "gfx/draw2d/rect.hpp"

#include <algorithm>

#include "fatal/refuse.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "render/quads/quads.hpp"

namespace zelk::gfx {

namespace {

constexpr std::string_view rect_what = "gfx::rect";
constexpr std::string_view palette_what = "a palette entry";

struct Span {
    std::int64_t cut = 0, visible = 0;
};

// The part of [s, s + n) inside [lo, hi].
Span clip_span(std::int64_t s, std::int64_t n, std::int64_t lo, std::int64_t hi) {
    const std::int64_t cut = s < lo ? lo - s : 0;
    const std::int64_t over = std::max<std::int64_t>(0, s + n - 1 - hi);
    return {cut, n - cut - over};
}

// Byte offsets are the game's 32-bit values: they wrap as it does.
std::int32_t offset32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
std::uint32_t u32(std::int64_t v) {
    return static_cast<std::uint32_t>(v);
}

SurfaceFormat format_of(const SurfaceLock& lock) {
    return {lock.bits, lock.bytes_per_pixel, lock.stride};
}

// Copies the worked-out fields into the owner's scratch.
void record_clipping(const ClipRuns& c, Scratch& s) {
    if (c.left_cut) s.left_skip = *c.left_cut;
    if (c.visible_width) s.visible_w = *c.visible_width;
    if (c.top_cut) s.top_skip = *c.top_cut;
    if (c.visible_rows) s.rows_left = *c.visible_rows;
}

struct Target {
    std::uint32_t flag = 0;
    std::uint32_t id = 0;
};

// Flag 1 selects the picture buffer and ignores the pixels handle. Otherwise a handle of 0 stops
// the program, which is why write_runs asks for a target only once it knows there is something to
// write.
Target drawing_target(const SurfaceLock& lock) {
    if (lock.picture_buffer_flag == 1) return {1, lock.picture_buffer_number};
    if (lock.pixels_handle == 0) fatal::refuse(rect_what, "no surface");
    return {0, lock.pixels_handle};
}

draw2d::Bytes repeated(const draw2d::Bytes& colour, std::uint64_t count) {
    draw2d::Bytes bytes;
    bytes.reserve(colour.size() * count);
    for (std::uint64_t i = 0; i < count; ++i) bytes.insert(bytes.end(), colour.begin(), colour.end());
    return bytes;
}

// Offsets one colour size apart joined into runs.
std::vector<ByteRun> runs_of_offsets(std::span<const std::uint32_t> offsets, std::size_t size) {
    std::vector<ByteRun> runs;
    for (const std::uint32_t o : offsets) {
        if (!runs.empty() &&
            std::uint64_t(static_cast<std::uint32_t>(runs.back().offset)) + runs.back().count * size == o) {
            ++runs.back().count;
        } else {
            runs.push_back({static_cast<std::int32_t>(o), 1});
        }
    }
    return runs;
}

// The screen rectangles that the offsets of a 32-bit screen cover, or none when one lies off it.
std::optional<std::vector<draw2d::QuadRect>> rects_of_offsets(std::span<const std::uint32_t> offsets,
                                                              std::uint32_t stride) {
    const SharedPixels screen = find_locked_pixels(screen_pixels_handle);
    if (!screen) return std::nullopt;
    // A last row shorter than the stride is not counted, so an offset in it gives no rectangles
    // and the caller writes bytes instead.
    const std::uint64_t rows = screen->length / stride;
    std::vector<draw2d::QuadRect> rects;
    // The run being gathered on one row: row, first column, width.
    std::int64_t row = -1, column = 0, width = 0;
    // Ends the gathered run. It makes the last rectangle one row taller if the run lies directly
    // below it with the same column and width, and starts a new rectangle otherwise. The row of -1
    // makes the first call do nothing.
    const auto close_run = [&] {
        if (row < 0) return;
        draw2d::QuadRect* last = rects.empty() ? nullptr : &rects.back();
        if (last && last->x == column && last->width == width && last->y + last->height == row) {
            ++last->height;
        } else {
            rects.push_back({static_cast<std::int32_t>(column), static_cast<std::int32_t>(row),
                             static_cast<std::int32_t>(width), 1});
        }
    };
    for (const std::uint32_t o : offsets) {
        if (static_cast<std::int32_t>(o) < 0 || o % 4 != 0 || o / stride >= rows) return std::nullopt;
        const std::int64_t r = o / stride, c = (o % stride) / 4;
        if (r == row && c == column + width) {
            ++width;
            continue;
        }
        close_run();
        row = r, column = c, width = 1;
    }
    // The last run has no following offset to end it, so it is closed here.
    close_run();
    return rects;
}

// A failed write stops the program; runs before it are already written. The canvas gets the same
// bytes at the same offset, and only after the surface write has succeeded.
void write_runs(std::span<const ByteRun> runs, const draw2d::Bytes& colour, const SurfaceLock& lock,
                GfxOwner& owner, bool notable) {
    if (runs.empty()) return;
    const Target target = drawing_target(lock);
    for (const ByteRun& run : runs) {
        const draw2d::Bytes bytes = repeated(colour, run.count);
        const auto offset = static_cast<std::uint32_t>(run.offset);
        const Status written = write_screen_bytes(target.flag, target.id, offset, bytes, owner);
        if (!written) fatal::refuse(rect_what, written.error().text);
        if (notable) draw2d::write_canvas(offset, bytes);
    }
}

bool quad_path() {
    return draw2d::quads_wanted();
}

void note_shape(const GfxOwner& owner, draw2d::Bytes colour, draw2d::Shape shape) {
    draw2d::note_draw(
        draw2d::ShapeCommand{std::move(colour), shape, owner.surface.clip, format_of(owner.surface.lock)});
}

}  // namespace

// The order of the assignments matters, because a field is filled only if clipping got that far. A
// rectangle off to the side sets left_cut alone; one above or below the clip also sets the width
// and top_cut, but not visible_rows.
Result<ClipRuns> rect_row_runs(const Rect& r, const ClipRect& clip, const SurfaceFormat& format) {
    if (format.bits_per_pixel != 8 && format.bits_per_pixel != 16 && format.bits_per_pixel != 32)
        return Error::bad_input(std::string(unknown_depth));
    ClipRuns out;
    out.bits_per_pixel = format.bits_per_pixel;
    const Span cx = clip_span(r.x, r.width, clip.left, clip.right);
    out.left_cut = u32(cx.cut);
    if (cx.visible <= 0) return out;
    const Span cy = clip_span(r.y, r.height, clip.top, clip.bottom);
    out.visible_width = u32(cx.visible);
    out.top_cut = u32(cy.cut);
    if (cy.visible <= 0) return out;
    out.visible_rows = u32(cy.visible);
    // One run per visible row, even if rows touch in memory. For x = -2, y = 5, width 10, height
    // 3, a clip starting at 0, 0 that is large enough, a stride of 640 and 4 bytes per pixel, the
    // runs start at 3200, 3840 and 4480 with 8 pixels each.
    for (std::int64_t row = 0; row < cy.visible; ++row) {
        out.runs.push_back({offset32(std::int64_t{format.stride} * (r.y + cy.cut + row) +
                                     std::int64_t{format.bytes_per_pixel} * (r.x + cx.cut)),
                            static_cast<std::uint64_t>(cx.visible)});
    }
    return out;
}

Result<ClipRuns> fill_rect_runs(const Rect& r, const ClipRect& clip, const SurfaceFormat& format) {
    ClipRuns out = ZELK_TRY(rect_row_runs(r, clip, format));
    out.pixel_offsets = pixel_offsets(out.runs, out.bits_per_pixel);
    return out;
}

ClipRuns hline_runs(std::int32_t x, std::int32_t y, std::int32_t length, const ClipRect& clip,
                    const SurfaceFormat& format) {
    ClipRuns out;
    out.bits_per_pixel = format.bits_per_pixel;
    // A line off the clip vertically returns with no field filled, so the scratch stays as it was.
    // The row fields are left empty for a visible line too. The depth is not checked here, unlike
    // in rect_row_runs.
    if (y < clip.top || y > clip.bottom) return out;
    const Span cx = clip_span(x, length, clip.left, clip.right);
    out.left_cut = u32(cx.cut);
    if (cx.visible <= 0) return out;
    out.visible_width = u32(cx.visible);
    out.runs.push_back(
        {offset32(std::int64_t{y} * format.stride + std::int64_t{format.bytes_per_pixel} * (x + cx.cut)),
         static_cast<std::uint64_t>(cx.visible)});
    out.pixel_offsets = pixel_offsets(out.runs, out.bits_per_pixel);
    return out;
}

ClipRuns vline_runs(std::int32_t x, std::int32_t y, std::int32_t length, const ClipRect& clip,
                    const SurfaceFormat& format) {
    // The runs stay empty because the pixels of a column are a stride apart, so this result has to
    // be drawn from its pixel offsets; rect with these runs would draw nothing.
    ClipRuns out;
    out.bits_per_pixel = format.bits_per_pixel;
    if (x < clip.left || x > clip.right) return out;
    const Span cy = clip_span(y, length, clip.top, clip.bottom);
    out.top_cut = u32(cy.cut);
    if (cy.visible <= 0) return out;
    out.visible_rows = u32(cy.visible);
    for (std::int64_t i = 0; i < cy.visible; ++i) {
        out.pixel_offsets.push_back(
            u32((y + cy.cut + i) * std::int64_t{format.stride} + std::int64_t{x} * format.bytes_per_pixel));
    }
    return out;
}

std::array<ClipRuns, 4> box_runs(const Rect& r, std::int32_t ox, std::int32_t oy, const ClipRect& clip,
                                 const SurfaceFormat& format) {
    // The vertical sides start one row below the top and are 2 shorter than the box, so they leave
    // the corners to the horizontal lines. A box 4 wide and 3 high takes 4 + 4 + 1 + 1 pixels. At
    // a height of 1 or 2 the sides have a length of -1 or 0 and come out empty.
    return {hline_runs(r.x + ox, r.y + oy, r.width, clip, format),
            hline_runs(r.x + ox, r.y + oy + r.height - 1, r.width, clip, format),
            vline_runs(r.x + ox, r.y + oy + 1, r.height - 2, clip, format),
            vline_runs(r.x + ox + r.width - 1, r.y + oy + 1, r.height - 2, clip, format)};
}

std::vector<std::uint32_t> pixel_offsets(std::span<const ByteRun> runs, std::uint32_t bits_per_pixel) {
    // This step must equal the number of bytes palette_colour_bytes gives for the same depth,
    // because runs_of_offsets joins offsets by that size. Both use 1 for depths other than 16 and
    // 32.
    const std::uint32_t step = bits_per_pixel == 16 ? 2 : bits_per_pixel == 32 ? 4 : 1;
    std::vector<std::uint32_t> offsets;
    for (const ByteRun& run : runs) {
        for (std::uint64_t i = 0; i < run.count; ++i)
            offsets.push_back(static_cast<std::uint32_t>(run.offset) + static_cast<std::uint32_t>(i * step));
    }
    return offsets;
}

std::uint32_t palette_entry(const PaletteRef& palette, GlyphStore& store, std::uint32_t index) {
    if (palette.words) {
        if (index >= palette.words->size()) fatal::refuse(palette_what, "a palette entry past the palette");
        return (*palette.words)[index];
    }
    const auto bytes = read_glyph_source(store, palette.address, std::uint64_t{index} * 4, 4);
    if (!bytes) fatal::refuse(palette_what, bytes.error().text);
    const draw2d::Bytes& b = bytes.value();
    // The bytes are joined lowest first: 10 20 30 00 in hexadecimal gives 0x00302010.
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

draw2d::Bytes palette_colour_bytes(GlyphStore& store, std::uint32_t bits_per_pixel, std::uint32_t index,
                                   const PaletteRef& palette) {
    // No palette is read at these depths, so a palette that is absent or unreadable does not
    // matter here.
    if (bits_per_pixel != 16 && bits_per_pixel != 32) return {static_cast<std::uint8_t>(index)};
    const std::uint32_t entry = palette_entry(palette, store, index);
    draw2d::Bytes bytes;
    // Low byte first: at 16 bits an entry of 0xF81F gives the bytes 1F F8.
    for (std::uint32_t b = 0; b < bits_per_pixel / 8; ++b)
        bytes.push_back(static_cast<std::uint8_t>(entry >> (8 * b)));
    return bytes;
}

void rect(const ClipRuns& clipped, std::span<const ByteRun> runs, std::uint32_t colour,
          const PaletteRef& palette, GfxOwner& owner) {
    record_clipping(clipped, owner.surface.scratch);
    const SurfaceLock lock = owner.surface.lock;
    // The colour is looked up before the runs are looked at, so at 16 or 32 bits an unreadable
    // entry stops the program even if the shape is clipped away. rect_via_quads reads no palette
    // for such a shape.
    const draw2d::Bytes bytes =
        palette_colour_bytes(owner.glyph_store, clipped.bits_per_pixel, colour, palette);
    write_runs(runs, bytes, lock, owner, draw2d::notes_screen(lock));
}

// Draws from pixel_offsets alone, so a result of rect_row_runs, which leaves them empty, would
// only update the scratch.
void rect_via_quads(const ClipRuns& clipped, std::uint32_t colour, const PaletteRef& palette,
                    GfxOwner& owner) {
    record_clipping(clipped, owner.surface.scratch);
    const SurfaceLock lock = owner.surface.lock;
    const bool notable = draw2d::notes_screen(lock);
    const auto& offsets = clipped.pixel_offsets;
    const bool on_screen = lock.picture_buffer_flag != 1 && lock.pixels_handle == screen_pixels_handle;
    if (clipped.bits_per_pixel == 32 && on_screen && !offsets.empty()) {
        const std::uint32_t word = palette_entry(palette, owner.glyph_store, colour);
        // These conditions are what rects_of_offsets needs to divide by the stride and to treat 4
        // bytes as one column.
        if (draw2d::quads_wanted() && lock.stride > 0 && lock.stride % 4 == 0 && lock.bytes_per_pixel == 4) {
            const auto rects = rects_of_offsets(offsets, lock.stride);
            // If the offsets give no rectangles or the quads are not taken, control falls through
            // to the byte writes below.
            if (rects && draw2d::surface_quads(*rects, word, static_cast<std::int32_t>(lock.stride))) {
                if (!notable) return;
                const draw2d::Bytes bytes =
                    palette_colour_bytes(owner.glyph_store, clipped.bits_per_pixel, colour, palette);
                // The quads replace the surface write but not the canvas write that write_runs
                // would have made, so the canvas is brought up to date here.
                for (const ByteRun& run : runs_of_offsets(offsets, bytes.size()))
                    draw2d::write_canvas(static_cast<std::uint32_t>(run.offset), repeated(bytes, run.count));
                return;
            }
        }
    }
    if (offsets.empty()) return;
    const draw2d::Bytes bytes =
        palette_colour_bytes(owner.glyph_store, clipped.bits_per_pixel, colour, palette);
    write_runs(runs_of_offsets(offsets, bytes.size()), bytes, lock, owner, notable);
}

Status write_screen_bytes(std::uint32_t picture_buffer_flag, std::uint32_t id, std::uint32_t offset,
                          std::span<const std::uint8_t> bytes, GfxOwner& owner) {
    if (picture_buffer_flag == 1) return write_picture_buffer(owner, id, offset, bytes);
    const SurfaceView view = surface_view_of(owner.surface.lock, id);
    return draw2d::write_view_bytes(view, offset, bytes);
}

Status fill_rect(const Rect& r, std::uint32_t colour, const PaletteRef& palette, GfxOwner& owner) {
    const SurfaceFormat format = format_of(owner.surface.lock);
    const bool quads = quad_path();
    // The route is chosen once, as the clipping must match it: rect_via_quads needs the pixel
    // offsets, rect only the runs. An unknown depth returns here, before the scratch or the
    // surface is touched.
    const ClipRuns clipped = ZELK_TRY(quads ? fill_rect_runs(r, owner.surface.clip, format)
                                            : rect_row_runs(r, owner.surface.clip, format));
    if (quads) {
        rect_via_quads(clipped, colour, palette, owner);
    } else {
        rect(clipped, clipped.runs, colour, palette, owner);
    }
    if (draw2d::notes_screen(owner.surface.lock)) {
        // A shape with nothing visible is still noted, with no colour bytes, which spares a
        // palette read for it.
        note_shape(owner,
                   clipped.runs.empty()
                       ? draw2d::Bytes{}
                       : palette_colour_bytes(owner.glyph_store, format.bits_per_pixel, colour, palette),
                   r);
    }
    return ok();
}

void draw_box(const Rect& r, std::uint32_t colour, const PaletteRef& palette, GfxOwner& owner) {
    const SurfaceFormat format = format_of(owner.surface.lock);
    const auto sides = box_runs(r, 0, 0, owner.surface.clip, format);
    // All four sides go through rect_via_quads, whatever quads_wanted says, since the vertical
    // ones carry offsets only. Each side updates the scratch in turn, so a later side replaces the
    // fields it has worked out.
    for (const ClipRuns& side : sides) rect_via_quads(side, colour, palette, owner);
    if (!draw2d::notes_screen(owner.surface.lock)) return;
    draw2d::Bytes bytes;
    // The first side with a visible pixel supplies the colour; the sides share one depth, so any
    // of them would give the same bytes.
    for (const ClipRuns& side : sides) {
        if (side.pixel_offsets.empty()) continue;
        bytes = palette_colour_bytes(owner.glyph_store, side.bits_per_pixel, colour, palette);
        break;
    }
    note_shape(owner, std::move(bytes), draw2d::OutlineShape{0, 0, r.x, r.y, r.width, r.height});
}

void draw_hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour,
                const PaletteRef& palette, GfxOwner& owner) {
    const SurfaceFormat format = format_of(owner.surface.lock);
    // hline_runs fills both the runs and the pixel offsets, so one result serves either route.
    const ClipRuns clipped = hline_runs(x, y, length, owner.surface.clip, format);
    if (quad_path()) {
        rect_via_quads(clipped, colour, palette, owner);
    } else {
        rect(clipped, clipped.runs, colour, palette, owner);
    }
    if (draw2d::notes_screen(owner.surface.lock)) {
        note_shape(owner,
                   clipped.runs.empty()
                       ? draw2d::Bytes{}
                       : palette_colour_bytes(owner.glyph_store, format.bits_per_pixel, colour, palette),
                   draw2d::LineShape{x, y, length});
    }
}

}  // namespace zelk::gfx
