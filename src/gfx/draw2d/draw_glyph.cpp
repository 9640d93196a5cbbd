/*
 * Draws one glyph by looking up its record, choosing a target from the surface lock and then
 * either handing over a quad or blitting runs of pixels through a SurfaceWriter. The work
 * variables in the owner's scratch go into each draw and are replaced when it succeeds, so the
 * next glyph starts from what this one left. A quad is tried only for the screen's pixels. While
 * the frame is being noted the blit runs beside the quad, filling the canvas copy and checking the
 * quad's work variables.
 */
#include "gfx/draw2d/draw_glyph.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "fatal/refuse.hpp"
#include "gfx/draw2d/palette_colours.hpp"
#include "render/quads/quads.hpp"
#include "render/quads/switches.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/core/gfx/blit.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx::draw2d {

namespace {

constexpr std::uint32_t palette_window = 1024;

// The casts here and in extent_of undo each other, so a signed value of -1 is kept as 0xFFFFFFFF
// and comes back as -1.
Scratch scratch_of(const GlyphExtent& e) {
    return {static_cast<std::uint32_t>(e.skip_left), static_cast<std::uint32_t>(e.drawn_width),
            static_cast<std::uint32_t>(e.skip_top), static_cast<std::uint32_t>(e.rows_drawn)};
}

GlyphExtent extent_of(const Scratch& s) {
    return {static_cast<std::int32_t>(s.left_skip), static_cast<std::int32_t>(s.visible_w),
            static_cast<std::int32_t>(s.top_skip), static_cast<std::int32_t>(s.rows_left)};
}

constexpr std::uint32_t last_held_table = 0x9FFF;

// The identity of a held glyph table (its entry's generation), or none when the store has none there.
std::optional<std::uint64_t> held_table_identity(GlyphStore& store, std::uint32_t table) {
    // The lower bound must hold before the subtraction below, which would otherwise wrap to a huge
    // index.
    if (table < first_table_handle || table > last_held_table) return std::nullopt;
    std::lock_guard guard(store.lock);
    const std::size_t index = table - first_table_handle;
    if (index >= store.tables.size() || store.tables[index].state == EntryState::Free) return std::nullopt;
    return store.tables[index].generation;
}

// The glyph as a quad when the screen and the table allow one: the scratch it leaves, or none.
std::optional<Scratch> try_glyph_quad(GfxOwner& owner, const SurfaceLock& lock, const ClipRect& clip,
                                      const GlyphSource& record, std::uint32_t n, std::uint32_t table,
                                      std::int32_t x, std::int32_t y, std::uint32_t palette_flag,
                                      std::uint32_t palette, const Scratch& scratch) {
    // Rows and words are counted from the stride further down, so it must be a whole number of
    // 4-byte pixels, and 0 has to be ruled out before it divides the screen's length.
    if (!quads_wanted() || lock.bytes_per_pixel != 4 || lock.bits != 32 || lock.stride == 0 ||
        lock.stride % 4 != 0)
        return std::nullopt;
    const SharedPixels screen = find_locked_pixels(screen_pixels_handle);
    if (!screen || screen->length % lock.stride != 0) return std::nullopt;
    // A length of 3,686,400 bytes at a stride of 5,120 gives 720 rows of 1,280 words.
    const std::uint64_t rows = screen->length / lock.stride;
    const std::uint32_t words = lock.stride / 4;
    // The clip's edges are inclusive: with 1,280 words a right edge of 1,279 passes, and 1,280
    // leaves the glyph to the blit.
    if (clip.left < 0 || clip.top < 0 || std::uint64_t(clip.right) >= words ||
        std::uint64_t(clip.bottom) >= rows || rows > UINT32_MAX)
        return std::nullopt;
    const auto identity = held_table_identity(owner.glyph_store, table);
    if (!identity) return std::nullopt;
    GlyphQuadAsk ask;
    // The generation stands beside the handle and glyph number so that the same handle gives a
    // different key once its entry's generation differs.
    ask.key = {*identity, table, n};
    ask.record = source_span(record);
    ask.palette_flag = palette_flag;
    ask.palette_address = palette;
    if (palette_flag == 1) ask.palette = palette_bytes(owner.glyph_store, palette);
    ask.x = x;
    ask.y = y;
    ask.clip = clip;
    ask.scratch = scratch;
    ask.words = words;
    ask.rows = static_cast<std::uint32_t>(rows);
    return glyph_as_quad(ask);
}

}  // namespace

GlyphTarget glyph_target(const SurfaceLock& lock) {
    // The picture buffer wins even when a pixels handle is set as well.
    if (lock.picture_buffer_flag == 1) return {1, lock.picture_buffer_number};
    if (lock.pixels_handle != 0) return {0, lock.pixels_handle};
    return {2, 0};
}

bool notes_screen(const SurfaceLock& lock) {
    return switches().noting && lock.picture_buffer_flag != 1 && lock.pixels_handle == screen_pixels_handle;
}

SurfaceWriter::SurfaceWriter(GfxOwner& owner, GlyphTarget target, bool note_canvas)
    : owner_(&owner), target_(target), note_canvas_(note_canvas) {
    const SurfaceLock& lock = owner.surface.lock;
    // A picture-buffer target looks up handle 0, which names nothing.
    view_.pixels = find_locked_pixels(target.kind == 0 ? target.id : 0);
    // The view holds a signed length, so a longer buffer is cut to INT32_MAX; without locked
    // pixels the length is 0.
    view_.length =
        view_.pixels ? static_cast<std::int32_t>(std::min<std::size_t>(view_.pixels->length, INT32_MAX)) : 0;
    view_.pitch = static_cast<std::int32_t>(lock.stride);
    view_.rows = static_cast<std::int32_t>(lock.height);
    view_.bytes_per_pixel = lock.bytes_per_pixel;
    view_.pixel_handle = lock.pixel_handle;
}

// The blit's callback returns nothing, so a failed write cannot travel back as a Status and has to
// end here. The canvas copy is written even when skip_pixels holds back the target write.
void SurfaceWriter::write_glyph_run(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
    if (target_.kind == 1) {
        if (offset > SIZE_MAX) fatal::refuse(surface_field, "a write past the picture buffer");
        const Status written =
            write_picture_buffer(*owner_, target_.id, static_cast<std::size_t>(offset), bytes);
        if (!written) fatal::refuse(surface_field, written.error().text);
    } else if (!skip_pixels) {
        const Status written = write_view_bytes(view_, offset, bytes);
        if (!written) fatal::refuse(surface_field, written.error().text);
    }
    if (note_canvas_) write_canvas(static_cast<std::uint32_t>(offset), bytes);
}

Status write_view_bytes(const SurfaceView& view, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // The offset counts from the view's start, so the view's own offset is added before the range
    // is measured.
    const std::uint64_t start = offset + static_cast<std::uint64_t>(view.offset);
    const SharedPixels pixels = ZELK_TRY(surface_bytes(view, start, bytes.size(), surface_field));
    return pool::write_lent_bytes(*pixels, static_cast<std::uint32_t>(start), bytes, surface_field);
}

Status draw_glyph_cut_at(std::uint32_t n, std::uint32_t table, std::int32_t x, std::int32_t y,
                         std::int32_t right_edge, GfxOwner& owner) {
    const ClipRect kept = owner.surface.clip;
    // draw_glyph reads its clip from the owner, so the edge is narrowed there. With a kept edge of
    // 639, a right_edge of 200 gives 200, and 700 leaves 639.
    owner.surface.clip.right = std::min(kept.right, right_edge);
    const Status drawn = draw_glyph(n, table, x, y, 0, 0, owner);
    owner.surface.clip = kept;
    return drawn;
}

Bytes palette_bytes(GlyphStore& store, std::uint32_t address) {
    // This read needs the full window. When it fails, the loop below gathers what can be read, so
    // 600 readable bytes give a result of 600; an address with no source gives an empty one.
    auto whole = read_glyph_source(store, address, 0, palette_window);
    if (whole) return std::move(whole).value();
    Bytes bytes;
    auto source = glyph_source(store, address);
    if (!source) return bytes;
    for (std::uint64_t p = 0; p < palette_window; ++p) {
        const auto byte = source_byte(source.value(), p);
        if (!byte) break;
        bytes.push_back(*byte);
    }
    return bytes;
}

Status draw_glyph(std::uint32_t n, std::uint32_t table, std::int32_t x, std::int32_t y,
                  std::uint32_t palette_flag, std::uint32_t palette, GfxOwner& owner) {
    SurfaceFields& surface = owner.surface;
    // A copy, so that the target, the format and the choice to note all rest on one state of the
    // lock.
    const SurfaceLock lock = surface.lock;
    const GlyphTarget target = glyph_target(lock);
    // Looked up before the target is tested, so a failed look-up reports its own error even when
    // there is nothing to draw on.
    const GlyphSource record = ZELK_TRY(glyph_record(owner.glyph_store, target.kind, table, n));
    if (target.kind == target_kind_none) return game_error(nothing_to_draw_on);

    const bool note_canvas = target.kind == 0 && notes_screen(lock);
    SurfaceWriter writer(owner, target, note_canvas);
    const Scratch before = surface.scratch;
    const ClipRect clip = surface.clip;

    std::optional<Scratch> quad;
    if (target.kind == 0 && target.id == screen_pixels_handle)
        quad = try_glyph_quad(owner, lock, clip, record, n, table, x, y, palette_flag, palette, before);
    // Handled as a quad: the pixels wait for the quad's rasterising. While noting, the glyph is
    // blitted as well (into the canvas copy only) so that the two ways can be compared.
    if (quad && !note_canvas) {
        // No blit runs on this path, so the quad's result must supply the work variables for the
        // next glyph.
        surface.scratch = *quad;
        return ok();
    }
    // With a quad pending, the blit still runs for its work variables and the canvas copy, but
    // leaves the screen's pixels alone.
    writer.skip_pixels = quad.has_value();

    GlyphExtent extent = extent_of(before);
    PaletteColours colours(owner.glyph_store, palette_flag, palette);
    const GlyphColourLookup lookup = [&colours](std::uint8_t i) { return colours(i); };
    const GlyphPixelWriter write = [&writer](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        writer.write_glyph_run(offset, bytes);
    };
    const BlitTarget format{std::int64_t{lock.stride}, lock.bytes_per_pixel, lock.bits};
    // The blit updates extent in place. A failure returns from here, before the owner's scratch is
    // assigned and before any command is noted.
    ZELK_TRY(blit_glyph(source_span(record), x, y, lookup, palette_flag != 0, format,
                        GlyphClip{clip.left, clip.right, clip.top, clip.bottom}, extent, write));
    const Scratch blitted = scratch_of(extent);
    // count_mismatch is reached only when the two results differ, and its answer decides whether
    // the line is logged.
    if (quad && *quad != blitted && count_mismatch()) {
        logfile::write_program_line(fmt::format(
            "2d quads: MISMATCH: the work variables differ: quad {}, blit {}, glyph {} of table {} at {},{}",
            scratch_text(*quad), scratch_text(blitted), n, zelk::hex(table), x, y));
    }
    // The blit's result is kept even when the quad's differs.
    surface.scratch = blitted;

    if (note_canvas) {
        GlyphCommand command;
        command.work_before = before;
        command.work_after = surface.scratch;
        command.palette_flag = palette_flag;
        command.palette_address = palette;
        command.glyph = n;
        command.x = x;
        command.y = y;
        command.table_address = table;
        // This is the edge already pulled in when the call came through draw_glyph_cut_at.
        command.right_edge = clip.right;
        command.clip = clip;
        command.format = {lock.bits, lock.bytes_per_pixel, lock.stride};
        const Bytes copy = palette_flag == 1 ? palette_bytes(owner.glyph_store, palette) : Bytes{};
        note_glyph_draw(std::move(command), copy);
    }
    return ok();
}

}  // namespace zelk::gfx::draw2d
