/*
 * Converts the 2D layer's pending quads, atlas uploads and palettes into the flat records of the
 * backend messages. take_written empties that layer and adds to the run's counters;
 * follow_screen_size then takes its result and checks it against the size of the frame being
 * built, so callers run the two in that order.
 */
#include "render/gl_feed/written_lists.hpp"

#include <fmt/format.h>

#include "render/quads/quads.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::render::gl_feed {
namespace {

WrittenQuad quad_record(const gfx::draw2d::PendingQuad& q) {
    WrittenQuad w;
    // Solid wins over a palette: 0 is solid, 2 reads a palette and 1 is neither. The last word of
    // place packs the palette's position, so column 3 and row 2 give 3 + 2 * 65536 = 131075.
    w.kind = q.solid ? 0 : (q.has_palette ? 2 : 1);
    w.place = {static_cast<std::uint32_t>(q.x), static_cast<std::uint32_t>(q.y), static_cast<std::uint32_t>(q.width),
               static_cast<std::uint32_t>(q.rows), q.atlas_x, q.atlas_y, q.colour, q.left_cut, q.top_cut,
               q.palette_column | q.palette_row << 16};
    return w;
}

PixelBlock block_record(gfx::draw2d::AtlasUpload&& upload) {
    PixelBlock b;
    // The cell count is read before the move below empties upload.cells.
    b.words = {upload.x, upload.y, static_cast<std::uint32_t>(upload.cells.size() / 4), upload.width, upload.height};
    b.bytes = std::move(upload.cells);
    return b;
}

// A palette for its slot's row of the palettes texture: one texel a 32-bit entry.
PixelBlock palette_block(const gfx::PaletteSlotRecord& slot) {
    PixelBlock b;
    // Whole entries only: 10 bytes give 2 entries, and 8 bytes are copied.
    const auto entries = static_cast<std::uint32_t>(slot.bytes.size() / 4);
    b.words = {slot.column, slot.row, entries, entries, 1, static_cast<std::uint32_t>(BlockKind::Palette)};
    b.bytes.assign(slot.bytes.begin(), slot.bytes.begin() + std::ptrdiff_t{entries} * 4);
    return b;
}

}  // namespace

WrittenCounters& written_counters() {
    static WrittenCounters counters;
    return counters;
}

WrittenLists take_written() {
    gfx::draw2d::TakenQuads taken = gfx::draw2d::take_quads();
    WrittenLists lists;
    lists.quads.reserve(taken.quads.size());
    for (const gfx::draw2d::PendingQuad& q : taken.quads) lists.quads.push_back(quad_record(q));
    for (gfx::draw2d::AtlasUpload& u : taken.uploads) lists.blocks.push_back(block_record(std::move(u)));
    for (const gfx::SharedPaletteSlot& slot : taken.palettes)
        if (slot->bytes.size() >= 4) lists.blocks.push_back(palette_block(*slot));
    lists.width = taken.words;
    lists.height = taken.rows;
    std::uint64_t bytes = 0;
    for (const PixelBlock& b : lists.blocks) bytes += std::uint64_t{b.words[2]} * 4;
    written_counters().quads.fetch_add(lists.quads.size());
    written_counters().block_bytes.fetch_add(bytes);
    return lists;
}

void discard_written() {
    gfx::draw2d::drop_quads();  // the atlas uploads stay for the next take
}

WrittenLists follow_screen_size(WrittenLists lists, std::uint32_t width, std::uint32_t height) {
    if ((lists.width != width || lists.height != height) && !lists.quads.empty()) {
        logfile::write_program_line(fmt::format(
            "render: {} quads noted for a screen of {} x {}, drawn on one of {} x {}: dropped", lists.quads.size(),
            lists.width, lists.height, width, height));
        // The blocks stay in the list: they have already left the 2D layer, and a later quad may
        // read their cells.
        lists.quads.clear();
    }
    return lists;
}

}  // namespace zelk::render::gl_feed
