/*
 * Collects solid rectangles and glyphs as pending quads, which leave by one of three ways:
 * take_quads hands them to the renderer, gather_quad_pixels writes them into the screen's pixels,
 * and drop_quads discards them. One state under quad_lock holds the list, the glyph atlas and the
 * palette slots; the counters are atomics, so the pending count can be read without the lock. All
 * pending quads share one screen geometry, and a quad made for another is refused until the list
 * empties. A full atlas or full slots call for a reset, which waits while pending quads still
 * point into the atlas.
 */
#include "render/quads/quads.hpp"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "fatal/refuse.hpp"
#include "render/quads/switches.hpp"
#include "zelk/base/memory/lent_block.hpp"

namespace zelk::gfx::draw2d {

namespace {

constexpr std::string_view surface_field = "the surface";

// The table and glyph fill the two halves of one word (table 2, glyph 65 gives 0x200000041). The
// multiplier is odd, so different identities keep different products. Keys that still collide are
// told apart by GlyphKey's equality.
struct KeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        return std::hash<std::uint64_t>{}(k.table_identity * 0x9E3779B97F4A7C15ull ^
                                          (std::uint64_t{k.table} << 32 | k.glyph));
    }
};

struct QuadState {
    std::unordered_map<GlyphKey, std::shared_ptr<const AtlasEntry>, KeyHash> atlas_map;
    ShelfAtlas atlas;
    std::vector<AtlasUpload> uploads;
    PaletteSlots palettes;
    // The slot records last handed to the renderer: a used slot whose record differs is sent.
    std::array<SharedPaletteSlot, palette_slot_count> palettes_sent{};
    std::vector<PendingQuad> pending;
    // The screen's geometry in 4-byte pixels, shared by the whole pending list; rasterise steps
    // from row to row by words.
    std::uint32_t words = 0, rows = 0;
    // Set when the atlas or the palette slots were full while quads were pending; the reset runs
    // once the list is empty.
    bool reset_due = false;
};

struct Counters {
    std::atomic<std::uint64_t> pending{0}, solid_added{0}, rasterised{0}, glyphs_to_pixels{0},
        failed_entries{0}, missing_palettes{0}, atlas_full{0}, resets{0}, mismatches{0};
};

// Guards held_state and what it points to. It is not recursive, so the helpers that take a
// QuadState expect it held and never lock it themselves.
std::mutex quad_lock;
std::unique_ptr<QuadState> held_state;  // made on first use, under the quad lock
Counters counters;
std::atomic<bool> set_up{false};
std::atomic<bool> in_use{false};

QuadState& quads_state() {
    if (!held_state) held_state = std::make_unique<QuadState>();
    return *held_state;
}

// With the quad lock held.
void reset_now(QuadState& s) {
    // Also forgets uploads not yet taken and the record of palettes sent, so both are built up
    // again for the new atlas and slots. Quads already moved out keep their glyphs alive through
    // their shared entries.
    s = QuadState{};
    counters.resets.fetch_add(1);
}

// Every function that empties the pending list calls this afterwards, which is what ends a
// postponed reset.
void reset_if_due(QuadState& s) {
    if (s.reset_due && s.pending.empty()) reset_now(s);
}

template <typename T>
void quads_append(std::vector<T>& list, T item) {
    // Capacity grows 4, 8, 16 and so on; the floor of 4 is needed because doubling an empty list's
    // capacity would leave it at 0.
    if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(4, list.capacity() * 2));
    list.push_back(std::move(item));
}

// Full may still succeed after a reset, so glyph_as_quad can try again; NotHandled sends the glyph
// straight to the blitter.
enum class Added { NotHandled = 0, Handled = 1, Full = 2 };

// The atlas entry of the glyph, decoding and placing it on first sight; none when full.
std::optional<std::shared_ptr<const AtlasEntry>> atlas_entry(QuadState& s, const GlyphQuadAsk& ask) {
    if (const auto at = s.atlas_map.find(ask.key); at != s.atlas_map.end()) return at->second;
    auto entry = std::make_shared<AtlasEntry>();
    if (auto cells = decode_glyph_cells(ask.record)) {
        entry->glyph = std::move(*cells);
    } else {
        // The failure is stored in the map like a good entry, so the record is not decoded again
        // at each draw.
        entry->failed = true;
    }
    if (!entry->failed && entry->glyph.any_opaque) {
        entry->place = s.atlas.place(entry->glyph.width, entry->glyph.height);
        // Returning before the emplace keeps the glyph out of the map, so that a later try, after
        // a reset, places it afresh.
        if (!entry->place) return std::nullopt;
        // The upload gets its own copy of the cells, because the entry keeps its cells for
        // rasterise.
        quads_append(s.uploads, AtlasUpload{entry->glyph.cells, entry->place->x, entry->place->y,
                                      entry->glyph.width, entry->glyph.height});
    }
    s.atlas_map.emplace(ask.key, entry);
    return entry;
}

// With the quad lock held.
std::pair<Added, Scratch> add_glyph_quad(QuadState& s, const GlyphQuadAsk& ask) {
    Scratch out = ask.scratch;
    const auto found = atlas_entry(s, ask);
    if (!found) return {Added::Full, out};
    const std::shared_ptr<const AtlasEntry> entry = *found;
    if (entry->failed) {
        counters.failed_entries.fetch_add(1);
        return {Added::NotHandled, out};
    }
    const GlyphCells& g = entry->glyph;
    // Worked in 64 bits so that a position near the 32-bit limits does not overflow when offsets
    // and sizes are added.
    const std::int64_t x0 = std::int64_t{ask.x} + g.x_offset, y0 = std::int64_t{ask.y} + g.y_offset;
    const std::int64_t w = g.width, h = g.height;
    const std::int64_t left_cut = x0 < ask.clip.left ? ask.clip.left - x0 : 0;
    // The clip's right edge is inclusive. With x0 = 635, w = 10 and right = 639 the last column is
    // 644, so over_x is -5 and the width 5. With x0 = -3 and left = 0, left_cut is 3 and the width
    // 7.
    const std::int64_t over_x = std::min<std::int64_t>(0, ask.clip.right - (x0 + w - 1));
    const std::int64_t width = w + over_x - left_cut;
    if (width <= 0) {
        // A glyph wholly cut off sideways changes this one scratch field; the others keep the
        // caller's values. It counts as handled, before any palette is asked for.
        out.left_skip = static_cast<std::uint32_t>(left_cut);
        return {Added::Handled, out};
    }
    const std::int64_t top_cut = y0 < ask.clip.top ? ask.clip.top - y0 : 0;
    const std::int64_t over_y = std::min<std::int64_t>(0, ask.clip.bottom - (y0 + h - 1));
    const std::int64_t rows = h + over_y - top_cut;
    if (rows <= 0) {
        out.left_skip = static_cast<std::uint32_t>(left_cut);
        out.visible_w = static_cast<std::uint32_t>(width);
        out.top_skip = static_cast<std::uint32_t>(top_cut);
        return {Added::Handled, out};
    }
    // The last field gets the visible rows only when no column was cut: a 10 x 12 glyph fully in
    // view leaves 12, and the same glyph missing 3 columns leaves 0.
    const Scratch drawn{static_cast<std::uint32_t>(left_cut), static_cast<std::uint32_t>(width),
                        static_cast<std::uint32_t>(top_cut), width == w ? static_cast<std::uint32_t>(rows) : 0};
    // A glyph of gaps only has no place in the atlas and nothing to draw: no quad stands for it.
    if (!entry->place) return {Added::Handled, drawn};
    PendingQuad quad;
    if (!g.direct) {
        // Without a palette that can be read (none asked for, or none there) the glyph is left to
        // the blitter, which refuses it as it would with no quads; such a palette takes no slot.
        if (ask.palette_flag != 1 || ask.palette.empty()) {
            counters.missing_palettes.fetch_add(1);
            return {Added::NotHandled, out};
        }
        const SlotAnswer slot = s.palettes.slot_for(ask.palette_address, ask.palette);
        if (slot.outcome == SlotOutcome::Full) return {Added::Full, out};
        // rasterise indexes the palette without a check and relies on this one: a highest index of
        // 15 needs 16 entries, 64 bytes.
        if (!slot.record || slot.record->bytes.size() < (std::size_t{g.highest_index} + 1) * 4) {
            counters.missing_palettes.fetch_add(1);
            return {Added::NotHandled, out};
        }
        quad.palette = slot.record;
        quad.has_palette = true;
        quad.palette_column = slot.record->column;
        quad.palette_row = slot.record->row;
    }
    quad.entry = entry;
    quad.left_cut = static_cast<std::uint32_t>(left_cut);
    quad.top_cut = static_cast<std::uint32_t>(top_cut);
    // Position and atlas corner move by the same cuts: with x0 = -3 and left_cut = 3 the quad
    // starts at screen column 0 and atlas column place.x + 3.
    quad.x = static_cast<std::int32_t>(x0 + left_cut);
    quad.y = static_cast<std::int32_t>(y0 + top_cut);
    quad.width = static_cast<std::int32_t>(width);
    quad.rows = static_cast<std::int32_t>(rows);
    const AtlasPlace place = *entry->place;
    quad.atlas_x = place.x + quad.left_cut;
    quad.atlas_y = place.y + quad.top_cut;
    quads_append(s.pending, std::move(quad));
    return {Added::Handled, drawn};
}

// Low byte first: 0x00112233 is appended as 33 22 11 00.
void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
}

void write_words(LockedPixels& pixels, std::uint64_t word_offset, const std::vector<std::uint8_t>& bytes) {
    // rasterise calls this at every gap, often with no run collected.
    if (bytes.empty()) return;
    const std::uint64_t offset = word_offset * 4;
    // The offset is checked before it is narrowed to 32 bits; a wrapped one would write to the
    // wrong pixels instead of being refused.
    const Status written =
        offset > UINT32_MAX
            ? Status(Error::bad_input(std::string(pool::past_the_field)))
            : pool::write_lent_bytes(pixels, static_cast<std::uint32_t>(offset), bytes, surface_field);
    if (!written) fatal::refuse(surface_field, written.error().text);
}

void rasterise(LockedPixels& pixels, const PendingQuad& q, std::uint32_t words) {
    std::vector<std::uint8_t> run;
    for (std::int32_t r = 0; r < q.rows; ++r) {
        // The word index of the row's first visible pixel: y = 2, r = 1, x = 10 on a screen 640
        // wide gives 3 * 640 + 10 = 1,930.
        const std::uint64_t row_start = (std::uint64_t(q.y) + std::uint64_t(r)) * words + std::uint64_t(q.x);
        run.clear();
        if (q.solid) {
            for (std::int32_t c = 0; c < q.width; ++c) put_word(run, q.colour);
            write_words(pixels, row_start, run);
            // Solid quads must leave here, as they carry no glyph entry to read below.
            continue;
        }
        const GlyphCells& g = q.entry->glyph;
        const std::uint32_t cell_row = q.top_cut + static_cast<std::uint32_t>(r);
        std::int32_t start = 0;
        // Runs one column past the end so that a run touching the right edge is written too. With
        // columns 0 to 2 and 5 opaque in a width of 6, the writes happen at c = 3 and c = 6, and
        // the gap in between leaves the screen's pixels alone.
        for (std::int32_t c = 0; c <= q.width; ++c) {
            const std::uint32_t column = q.left_cut + static_cast<std::uint32_t>(c);
            if (c < q.width && g.opaque(column, cell_row)) {
                if (run.empty()) start = c;
                const std::uint8_t* cell = &g.cells[(std::size_t{cell_row} * g.width + column) * 4];
                if (q.palette) {
                    // The third byte of an indexed cell is its palette index; the entry's four
                    // bytes are copied as they are, while a direct cell gets an alpha of 255.
                    const std::uint8_t* p = &q.palette->bytes[std::size_t{cell[2]} * 4];
                    run.insert(run.end(), p, p + 4);
                } else {
                    run.insert(run.end(), {cell[0], cell[1], cell[2], 255});
                }
                continue;
            }
            write_words(pixels, row_start + static_cast<std::uint64_t>(start), run);
            run.clear();
        }
    }
}

}  // namespace

void prepare_quads(bool backend_draws_quads) {
    // Comes before the reset, which would otherwise throw away quads that were drawn but not yet
    // written into the pixels.
    gather_quad_pixels();
    reset_quads();
    set_up.store(true);
    in_use.store(backend_draws_quads);
}

void set_backend_draws_quads(bool draws) {
    if (set_up.load()) in_use.store(draws);
}

bool quads_in_use() {
    return set_up.load() && in_use.load();
}

bool quads_wanted() {
    return switches().quads_on && quads_in_use() && !draw_calls::fans::direct_drawing();
}

bool surface_quads(const std::vector<QuadRect>& rects, std::uint32_t colour, std::int32_t stride) {
    // A pixel is 4 bytes, so the stride must be a multiple of 4: a stride of 2,560 over 1,228,800
    // bytes makes 640 words by 480 rows.
    if (!quads_wanted() || colour == gap_word || stride <= 0 || stride % 4 != 0) return false;
    const SharedPixels screen = find_locked_pixels(screen_pixels_handle);
    if (!screen || screen->length % static_cast<std::size_t>(stride) != 0) return false;
    const std::int64_t rows = static_cast<std::int64_t>(screen->length / static_cast<std::size_t>(stride));
    const std::int64_t words = stride / 4;
    // Every rectangle is checked before the first is added, which makes the call all or none. The
    // sums are 64-bit so that a huge x plus width cannot wrap back inside the screen.
    for (const QuadRect& r : rects) {
        if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || std::int64_t{r.x} + r.width > words ||
            std::int64_t{r.y} + r.height > rows)
            return false;
    }
    std::lock_guard guard(quad_lock);
    QuadState& s = quads_state();
    // The pending list has a single words value, so quads of another geometry would be rasterised
    // at the wrong offsets.
    if (!s.pending.empty() && (s.words != words || s.rows != rows)) return false;
    s.words = static_cast<std::uint32_t>(words);
    s.rows = static_cast<std::uint32_t>(rows);
    for (const QuadRect& r : rects) {
        PendingQuad quad;
        quad.x = r.x, quad.y = r.y, quad.width = r.width, quad.rows = r.height;
        quad.solid = true;
        quad.colour = colour;
        quads_append(s.pending, std::move(quad));
    }
    counters.solid_added.fetch_add(rects.size());
    counters.pending.store(s.pending.size());
    return true;
}

// Does not ask quads_wanted; that is left to the caller. Each empty answer passes through give_up,
// so glyphs_to_pixels counts every glyph sent back to the blitter.
std::optional<Scratch> glyph_as_quad(const GlyphQuadAsk& ask) {
    std::lock_guard guard(quad_lock);
    QuadState& s = quads_state();
    const auto give_up = [] {
        counters.glyphs_to_pixels.fetch_add(1);
        return std::nullopt;
    };
    if (!s.pending.empty() && (s.words != ask.words || s.rows != ask.rows)) return give_up();
    reset_if_due(s);
    s.words = ask.words;
    s.rows = ask.rows;
    // Among the glyphs left to the pixels, those that met a full atlas or full palette slots.
    const auto full = [&] {
        counters.atlas_full.fetch_add(1);
        return give_up();
    };
    auto [added, scratch] = add_glyph_quad(s, ask);
    if (added == Added::Full) {
        if (!s.pending.empty()) {
            // Pending quads still refer to places in this atlas, so it cannot be emptied yet. This
            // glyph goes to the blitter, and the reset follows once the list has been gathered,
            // taken or dropped.
            s.reset_due = true;
            return full();
        }
        reset_now(s);
        // The reset cleared the geometry, so it is set again before the second try.
        s.words = ask.words;
        s.rows = ask.rows;
        std::tie(added, scratch) = add_glyph_quad(s, ask);
        // Full again on a fresh state means that a reset cannot help this glyph; there is no third
        // try.
        if (added == Added::Full) return full();
    }
    if (added == Added::NotHandled) return give_up();
    counters.pending.store(s.pending.size());
    return scratch;
}

void gather_quad_pixels() {
    // Runs ahead of every hooked write, so the common case of nothing pending returns without
    // taking the lock.
    if (counters.pending.load() == 0) return;
    std::vector<PendingQuad> quads;
    std::uint32_t words = 0;
    {
        std::lock_guard guard(quad_lock);
        QuadState& s = quads_state();
        counters.pending.store(0);
        s.palettes.new_frame();
        // The list and its geometry are moved out before reset_if_due, which may clear both.
        // Rasterising then happens outside the lock, with the pending count already at 0, so a
        // write that came back through the hook would return at once.
        quads = std::exchange(s.pending, {});
        words = s.words;
        reset_if_due(s);
    }
    counters.rasterised.fetch_add(quads.size());
    const SharedPixels screen = find_locked_pixels(screen_pixels_handle);
    if (!screen) return;
    for (const PendingQuad& q : quads) rasterise(*screen, q, words);
}

// The write's own details do not matter: whatever it touches, the earlier quads must reach the
// pixels first to keep the drawing order.
void gather_before_write(std::uint32_t, std::span<const std::uint8_t>, std::string_view) {
    gather_quad_pixels();
}

void reset_quads() {
    std::lock_guard guard(quad_lock);
    // Unlike reset_now this leaves the resets counter alone, but it has to clear the pending count
    // itself.
    quads_state() = QuadState{};
    counters.pending.store(0);
}

TakenQuads take_quads() {
    std::lock_guard guard(quad_lock);
    QuadState& s = quads_state();
    TakenQuads taken;
    taken.quads = std::exchange(s.pending, {});
    // Uploads and palettes are handed out once and marked as sent here, so the renderer must keep
    // what it takes.
    taken.uploads = std::exchange(s.uploads, {});
    taken.used_slots = s.palettes.used_this_frame();
    for (std::size_t i = 0; i < palette_slot_count; ++i) {
        const SharedPaletteSlot& record = s.palettes.slot(i);
        // A slot is sent when this frame uses it and its record is not the one last sent: a slot
        // that still holds the same palette is skipped, and one that has taken another goes up
        // again.
        if (!taken.used_slots[i] || !record || s.palettes_sent[i] == record) continue;
        s.palettes_sent[i] = record;
        taken.palettes.push_back(record);
    }
    // Read before reset_if_due, which may set both to 0.
    taken.words = s.words;
    taken.rows = s.rows;
    s.palettes.new_frame();
    counters.pending.store(0);
    reset_if_due(s);
    return taken;
}

void drop_quads() {
    std::lock_guard guard(quad_lock);
    QuadState& s = quads_state();
    // The uploads stay: their glyphs are still in the atlas map, and later quads will need those
    // cells in the renderer's atlas.
    s.pending.clear();
    s.palettes.new_frame();
    counters.pending.store(0);
    reset_if_due(s);
}

QuadCounters quad_counters() {
    // Each counter is loaded on its own, so the set is not a snapshot of a single moment while
    // other threads draw.
    return {
        counters.pending.load(),          counters.solid_added.load(),    counters.rasterised.load(),
        counters.glyphs_to_pixels.load(), counters.failed_entries.load(), counters.missing_palettes.load(),
        counters.atlas_full.load(),       counters.resets.load(),         counters.mismatches.load()};
}

bool count_mismatch() {
    // fetch_add gives the count before this report: 0 to 49 answer true, and the 51st report sees
    // 50 and answers false.
    return counters.mismatches.fetch_add(1) < 50;
}

}  // namespace zelk::gfx::draw2d
