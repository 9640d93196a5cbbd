/*
 * Looks up words and records in the session's object, model, view and scene blocks, and clears
 * some car and race words in the blocks store. Most lookups take a BlockPlace and do their reading
 * inside the callback given to with, so results are copied out as values. Bad indices are handled
 * in three ways: reported through host_hooks, returned as an Error, or kept in a FirstErrorSlot.
 * The end of the code holds two float formulas computed in x87 values.
 */
#include "zelk/base/memory/object_tables.hpp"

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::session {

namespace {


std::uint32_t kind_of(const ObjectKinds& kinds, std::uint32_t n) {
    if (n >= kinds.size())
        host_hooks::report_refused("an object's kind", "an object number past the kinds' table");
    return kinds[n];
}

// Shared by the stage and view lookups, which differ only in where the number comes from and in
// the error text passed as past. The number is checked before the block is touched.
Result<ViewRecord> copy_view_record(const BlockPlace<blocks::ViewBlock>& place, std::uint32_t v,
                                    std::string_view past) {
    if (v >= blocks::view_record_count) return Error::bad_input(std::string(past));
    return place.with([&](auto view) {
        ViewRecord record;
        auto bytes = view.bytes(blocks::view_head_size + v * blocks::view_record_size, record.size());
        std::copy(bytes.begin(), bytes.end(), record.begin());
        return record;
    });
}

}  // namespace

std::uint32_t object_kind(const ObjectKinds& kinds, std::uint32_t n) {
    return kind_of(kinds, n);
}

std::uint32_t object_kind(InlineSection<ObjectKinds>& kinds, std::uint32_t n) {
    auto held = kinds.read();
    return kind_of(*held, n);
}

ObjectSlot object_slot(InlineSection<ObjectSlotRows>& slots, memory::RaceMemorySection& race, std::uint32_t i,
                       std::uint32_t j) {
    auto rows = slots.read();
    if (i >= 256 || j >= 256) host_hooks::report_refused("an object slot", "an object slot past the tables");
    // Only the low 32 bits of the companion are the base; clear_alloc_word_a zeroes just those.
    // Row 0 counts in steps of 12 bytes, so an entry of 5 gives base + 60. The third result comes
    // from row 1 and depends on i alone.
    auto base = static_cast<std::uint32_t>(race.read()->list_a_companion);
    return {base + 12 * (*rows)[0][i], base + 12 * (*rows)[0][j], (*rows)[1][i]};
}

std::uint32_t big_table_word(const BlockPlace<blocks::ObjectWords>& place, std::uint32_t n) {
    return place.with([&](auto words) {
        if (n >= faces_word_count) host_hooks::report_refused(face_past_g_faces, face_past_g_faces);
        // Widened before multiplying so that the byte offset is not computed in 32 bits.
        return words.u32(std::size_t{n} * 4);
    });
}

Result<std::uint32_t> model_record_word(const BlockPlace<blocks::CarModels>& place, std::uint32_t m,
                                        std::uint32_t k) {
    // A k inside a word is rounded down, so 6 reads the word at 4. The bound covers all four
    // bytes, not just the first.
    std::size_t at = blocks::car_model_words + (k & ~3u);
    if (m >= blocks::car_model_count || at + 4 > blocks::car_model_size)
        return Error::bad_input(std::string(model_record_error));
    return place.with([&](auto models) { return models.u32(m * blocks::car_model_size + at); });
}

Result<ViewRecord> stage_view_record(const BlockPlace<blocks::ViewBlock>& place, StageNumber& stage) {
    std::uint32_t s = *stage.read();
    return copy_view_record(place, s, stage_past);
}

Result<ViewRecord> stage_record(Session& session) {
    const std::uint32_t s = session.race.settings.read()->u32(race::settings_cell::stage);
    return copy_view_record(BlockPlace<blocks::ViewBlock>::live(session.view_block), s, stage_past);
}

Result<ViewRecord> view_record(const BlockPlace<blocks::ViewBlock>& place, std::uint32_t v) {
    return copy_view_record(place, v, view_past);
}

std::uint32_t view_record_word(const BlockPlace<blocks::ViewBlock>& place, std::uint32_t v,
                               FirstErrorSlot& slot) {
    // Once an error is held, later calls return 0 without reading, so a caller can run a series of
    // lookups and test the slot at the end. A returned 0 is therefore not proof of failure; the
    // slot is.
    if (holds_error(slot)) return 0;
    if (v >= blocks::view_record_count) {
        keep_first_error(slot, view_past);
        return 0;
    }
    return place.with(
        [&](auto view) { return view.u32(blocks::view_head_size + v * blocks::view_record_size); });
}

std::uint32_t grid_reach(const BlockPlace<blocks::SceneVars>& place) {
    return place.with([](auto vars) { return vars.u32(blocks::scene_grid_reach); });
}

// Lists row by row the 5 by 5 cells centred on row w, column w of a grid 32 cells wide. For w = 10
// the first is 8 * 32 + 8 = 264, the centre 330 and the last 396. Below 2 the unsigned subtraction
// wraps and the cast gives negative numbers: w = 0 starts at -66.
std::vector<std::int32_t> grid_cells_around(std::uint32_t w) {
    std::vector<std::int32_t> cells;
    cells.reserve(25);
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t c = 0; c < 5; ++c)
            cells.push_back(static_cast<std::int32_t>((w - 2 + r) * 32 + (w - 2 + c)));
    return cells;
}

std::int32_t sample_map_grid(const BlockPlace<blocks::EngineTables>& place, std::uint32_t b, std::uint32_t c,
                             std::uint32_t offset) {
    // The column is masked to the grid's 64 columns like the row, so a sample never strays into
    // the next row of the grid.
    std::uint32_t col = (b >> 24) & 63;
    // Bits 24 to 29 choose the cell and bits 8 to 23 the fraction within it; the lowest 8 bits are
    // ignored. The neighbours wrap too, so column 63 blends with column 0.
    std::uint32_t row = (c >> 24) & 63;
    std::uint32_t col1 = (col + 1) & 63;
    std::uint32_t row1 = (row + 1) & 63;
    auto fx = static_cast<std::int32_t>((b >> 8) & 0xFFFF);
    auto fz = static_cast<std::int32_t>((c >> 8) & 0xFFFF);
    return place.with([&](auto tables) {
        auto at = [&](std::uint32_t r, std::uint32_t k) -> std::int32_t {
            return tables.u8(map_grid_at + std::size_t{64} * r + k + offset);
        };
        std::int32_t p00 = at(row, col), p01 = at(row, col1), p10 = at(row1, col), p11 = at(row1, col1);
        // Blends along the row first, then between rows. With p00 = 10, p01 = 20 and fx = 0x8000,
        // top is 10 + 5 = 15; if bottom is also 15, the result is 15 << 8 = 3840. Samples are
        // bytes, so each product fits in 32 bits.
        std::int32_t top = p00 + (((p01 - p00) * fx) >> 16);
        std::int32_t bottom = p10 + (((p11 - p10) * fx) >> 16);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(top + (((bottom - top) * fz) >> 16))
                                         << 8);
    });
}

std::uint32_t current_car_record(const BlockPlace<blocks::BlocksStore>& store, std::uint32_t base) {
    std::uint32_t w = store.with([](auto image) {
        return image.u32(race::blocks_store::word_at(race::blocks_store::current_car_word));
    });
    // The mask keeps the number within 0 to 7: a stored 2 gives base + 2208 + 344, while a stored
    // 9 is taken as 1.
    return base + (w & 7) * 1104 + 344;
}

Status clear_car_words(Session& session) {
    auto store = race::blocks_store::borrow_blocks_store_mut(session);
    // Takes words 592, 622 and so on up to 802, one in each run of 30 words.
    for (std::size_t k = 0; k < 8; ++k) store->set_u32(race::blocks_store::word_at(592 + 30 * k), 0);
    return ok();
}

void clear_car_words_2(Session& session) {
    (void)clear_car_words(session);
}

void clear_race_marks(Session& session) {
    // The one write borrow spans all four fills. Offsets here are bytes, each written as start and
    // end minus start; the gaps between the ranges keep their contents.
    auto store = race::blocks_store::borrow_blocks_store_mut(session);
    store->fill(3392, 3444 - 3392, 0);
    store->fill(3552, 3604 - 3552, 0);
    store->fill(4160, 4320 - 4160, 0);
    store->fill(4360, 4400 - 4360, 0);
}

float emulated_scaled_sum(bool flag, float a, float b, float c, float d) {
    using x87::Value;
    // With a finite b, this product is a zero that affects only the sign of a zero sum: -0.0
    // survives if both terms are -0.0. An infinite or NaN b makes the result NaN, so the term
    // cannot be dropped.
    Value sign = flag ? -0.0 : 0.0;
    return ((sign * Value(b) + Value(a) * Value(c)) * Value(d)).f32();
}

float emulated_sum_product(float x, float y, float a, float b) {
    using x87::Value;
    return ((Value(x) + Value(a)) * Value(b) + Value(y)).f32();
}

}  // namespace zelk::session
