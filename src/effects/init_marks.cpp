/*
 * Sets up the marks block for a stage. init_marks checks the kind, hands the session's records and
 * the seed over to the block, then builds the tables in order: kind rows, stage mask, shapes,
 * splines, corner cells, noise, ground masks, surface, lines and weather. Most steps talk through
 * the block alone, so a step may rely on what an earlier one stored there. A failing step returns
 * at once and leaves the earlier steps' results in place. Tables converted in place carry a flag
 * so that a repeated set-up does not convert them twice.
 */
#include "effects/init_marks.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "effects/ground_masks.hpp"
#include "effects/kind_values.hpp"
#include "effects/run_shapes.hpp"
#include "effects/lines.hpp"
#include "effects/shapes/build_shapes.hpp"
#include "effects/splines.hpp"
#include "effects/stage_surface.hpp"
#include "effects/weather/effects_clock.hpp"
#include "effects/weather/weather_tables.hpp"
#include "effects/windscreen_tables.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/object_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/effects/noise.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using x87::Value;
using marks::MarksBlock;

constexpr std::uint32_t stage_mask_bytes = 0x20000;

// The block keeps pointers into the session, not copies, so later reads see the records as they
// are then and the session must outlive their use.
void hand_over(Session& session, MarksBlock& block, std::uint32_t seed, std::uint32_t kind) {
    auto handover = block.handover.write();
    handover->settings = &session.car_records;
    handover->car_blocks = &session.car_blocks;
    handover->car_parts = &session.car_parts;
    handover->stage_tables = &session.course;
    handover->handed = 1;
    handover->marks_seed = static_cast<std::int32_t>(seed);
    handover->clock_started = 0;
    handover->marks_kind = kind;
}

// Once a block: the rows from f32 to scaled i32 (words 3 and 9 negated), the levels from the base.
void scale_kind_rows(MarksBlock& block) {
    auto scales = block.kind_scales.write();
    // The rows change from float bits to integers in the same words, and a second pass would read
    // those integers as floats. The levels would flip back too: with base 10, a level of 3 becomes
    // 7 and then 3 again.
    if (scales->rows_scaled != 0) return;
    const Value factor = Value(scales->scale_num) / Value(scales->scale_den);
    auto rows = block.kind_rows.write();
    for (std::size_t i = 0; i < rows->rows.size(); ++i) {
        const std::size_t w = i % marks::kind_row_words;
        float v = std::bit_cast<float>(rows->rows[i]);
        // With a factor of 2, a 1.5 in word 3 or 9 of a row is stored as -3, and in another word
        // as 3.
        if (w == 3 || w == 9) v = -v;
        rows->rows[i] = static_cast<std::uint32_t>((Value(v) * factor).i32());
    }
    for (float& level : rows->levels) level = (Value(scales->level_base) - Value(level)).f32();
    scales->rows_scaled = 1;
}

// The settings handed over and marked present by the level load's init mark step.
Result<InlineSection<CarRecords>*> handed_settings(MarksBlock& block) {
    const auto handover = block.handover.read();
    // The null test comes first because the last test reads through the pointer.
    if (handover->settings == nullptr || handover->handed != 1 ||
        handover->settings->read()->u32(ms::handed) != 1)
        return Error::bad_input(std::string(no_marks_settings));
    return handover->settings;
}

// Kinds past the pictured ones share the last picture.
std::uint32_t picture_of(std::uint32_t kind) {
    return std::min<std::uint32_t>(kind, marks::pictured_kinds - 1);
}

Status read_stage_picture(MarksBlock& block, std::uint32_t n, MarksFrame& frame) {
    {
        auto scales = block.kind_scales.write();
        scales->stage_path[marks::stage_path_digits] = static_cast<char>('0' + n / 10);
        scales->stage_path[marks::stage_path_digits + 1] = static_cast<char>('0' + n % 10);
        // The load works on a copy of the path, which is stored back before the result is tested,
        // so a change to it is kept even when the picture was not read.
        std::array<char, marks::stage_path_size> path = scales->stage_path;
        MarksPathText text(path, true);
        const bool read = ZELK_TRY(load_marks_picture(text, frame.store, 256, 128));
        scales->stage_path = path;
        if (!read) return Error::recoverable(std::string(stage_picture_unread));
    }
    const auto pixels = ZELK_TRY(gfx::read_picture_buffer(frame.store, frame.store.picture_buffer, 0, stage_mask_bytes));
    auto mask = block.stage_mask.write();
    // Four picture bytes shrink to one mask byte, the inverse of their OR: an all-zero pixel gives
    // 0xFF, and the bytes 0x10, 0x02, 0, 0 give 0xED. The smaller of the two sizes bounds the
    // loop, so a short picture leaves the rest of the mask as it was.
    for (std::size_t i = 0; i < std::min(pixels.size() / 4, mask->size()); ++i)
        (*mask)[i] = static_cast<std::uint8_t>(~(pixels[4 * i] | pixels[4 * i + 1] | pixels[4 * i + 2] | pixels[4 * i + 3]));
    return ok();
}

void convert_unit_words(MarksBlock& block) {
    auto units = block.unit_words.write();
    if (units->done != 0) return;
    for (std::size_t k = marks::unit_word_count; k-- > 0;) {
        const auto u = static_cast<std::int32_t>(units->words[k]);
        // Maps 0 to -1, 256 to 0 and 384 to 0.5. The float's bits replace the integer in the same
        // word, which is why the done flag guards the loop.
        units->words[k] = std::bit_cast<std::uint32_t>((Value(u) / Value(256.0) - Value(1.0)).f32());
    }
    units->done = 1;
}

Status read_corner_table(MarksBlock& block) {
    CourseTables* tables = block.handover.read()->stage_tables;
    if (tables == nullptr) return Error::bad_input(std::string(no_stage_tables));
    ZELK_TRY(read_corners(block, tables->info));
    memory::count_into(block.lists.corners, marks::corner_list_size);
    return ok();
}

// Needs the corners from read_corner_table. Each row becomes eight scaled coordinates, with the
// third and fourth corners swapped, and then the ratio of height to width.
void compute_cells(MarksBlock& block) {
    auto c = block.cells.write();
    const Value s = c->cell_scale;
    for (std::size_t r = marks::corner_rows; r-- > 0;) {
        const std::uint16_t* p = &c->corners[marks::corner_row_words * r];
        auto& cell = c->cells[r];
        const std::size_t order[8] = {0, 1, 2, 3, 6, 7, 4, 5};
        for (std::size_t k = 0; k < 8; ++k) cell[k] = (Value(std::int32_t{p[order[k]]}) * s).f32();
        const std::int32_t dy = wrapped_extent(p[5], p[1]), dx = wrapped_extent(p[2], p[0]);
        // An empty cell, with no width and no height, gets 0 in place of a 0 / 0 quotient.
        cell[8] = dx == 0 && dy == 0 ? 0.0f : x87::int_quotient_f32(dy, dx);
        // Overwritten on each turn. The rows run from last to first, so row 0's extent is what
        // remains.
        c->last_cell_extent = {static_cast<std::uint32_t>(dx), static_cast<std::uint32_t>(dy)};
    }
}

Status build_noise_tables(MarksBlock& block) {
    const auto seed = static_cast<std::uint32_t>(block.handover.read()->marks_seed);
    auto tables = block.noise.write();
    const std::uint32_t after_seeds = noise::fill_seeds(*tables, seed);
    // The seed passes through two stages, and each result is stored at once, so a failure in
    // build_noise still leaves the seed advanced by fill_seeds.
    block.handover.write()->marks_seed = static_cast<std::int32_t>(after_seeds);
    const std::uint32_t last = ZELK_TRY(noise::build_noise(*tables, block.templates.write()->wobble_state));
    block.handover.write()->marks_seed = static_cast<std::int32_t>(last);
    return ok();
}

void fill_lanes(MarksBlock& block, const MarksFrame& frame) {
    auto lanes = block.lanes.write();
    lanes->lane_fill.fill(lanes->lane_value);
    // The centre is laid out as four x values followed by four y values.
    for (std::size_t k = 0; k < 4; ++k) {
        lanes->view_centre[k] = frame.centre_x;
        lanes->view_centre[4 + k] = frame.centre_y;
    }
}

Status take_kind_values(MarksBlock& block, std::uint32_t kind) {
    auto words = block.kind_words.write();
    // Set A alone also yields a count; set B passes null for it.
    ZELK_TRY(kind_values(kind_set_a(), kind, block.kind_a, words->extra_a, &words->count_a));
    return kind_values(kind_set_b(), kind, block.kind_b, words->extra_b, nullptr);
}

void set_screen_halves(MarksBlock& block, const shell::ScreenDescription& screen) {
    auto s = block.screen.write();
    const std::int32_t sizes[2] = {static_cast<std::int32_t>(screen.width), static_cast<std::int32_t>(screen.height)};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::int32_t half = sizes[k] >> 1;
        // Each axis gives a pair, the half and the half less the inset: 640 by 480 with an inset
        // of 8 gives 320, 312, 240, 232.
        s->halves[2 * k] = x87::int_to_f32(half);
        s->halves[2 * k + 1] = int_minus_f32(half, s->inset);
    }
}

}  // namespace

Status blocks::fill_car_marks_settings(MarksBlock& block) {
    InlineSection<CarRecords>* settings = ZELK_TRY(handed_settings(block));
    auto record = settings->write();
    const auto& c = marks::car_mark_values;
    for (std::size_t car = 8; car-- > 0;) {
        const std::size_t part = ms::car_part(car);
        // The four history entries, 12 bytes apart, all start from the same three values, c[3] to
        // c[5], while the current motion starts from c[0] to c[2].
        for (std::size_t copy = 0; copy < 4; ++copy)
            for (std::size_t k = 0; k < 3; ++k) record->set_f32(part + ms::motion_history + 12 * copy + 4 * k, c[3 + k]);
        record->set_u32(part + ms::pause, 8);
        for (std::size_t k = 0; k < 3; ++k) record->set_f32(part + ms::motion + 4 * k, c[k]);
    }
    return ok();
}

void setup::clear_mark_slot_words(MarksBlock& block) {
    auto slots = block.mark_slots.write();
    for (std::size_t slot = 0; slot < marks::mark_slot_count; ++slot) slots->set_u32(16 * slot, 0);
}

Status read_corners(MarksBlock& block, const SharedTable& info) {
    if (info.absent()) return Error::bad_input(std::string(info.absent_text()));
    const auto read = ZELK_TRY(shared_table::read_bytes(info, marks::corner_table_at, marks::corner_table_size));
    // The outer result reports a failed read, and the empty inner one a range outside the table.
    // The length is then checked because the loop below indexes two bytes per corner.
    if (!read) return Error::bad_input(std::string(outside_course_info));
    if (read->size() != marks::corner_table_size) return Error::bad_input(std::string(corner_table_size));
    auto cells = block.cells.write();
    for (std::size_t k = 0; k < cells->corners.size(); ++k)
        cells->corners[k] = static_cast<std::uint16_t>((*read)[2 * k] | (*read)[2 * k + 1] << 8);
    return ok();
}

std::int32_t wrapped_extent(std::uint16_t a, std::uint16_t b) {
    // The difference is taken in 16 bits, so it survives a wrap: 5 and 65530 are 11 apart.
    // Widening before abs keeps the extreme case, -32768, in range.
    return std::abs(static_cast<std::int32_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b))));
}

Status init_marks(Session& session, std::uint32_t seed, MarksFrame& frame) {
    MarksBlock& block = session.marks;
    const std::uint32_t kind = session.car_records.read()->u32(ms::mark_kind);
    // Tested before the hand-over, so a kind out of range leaves the block untouched.
    if (kind >= marks::kind_count) return Error::bad_input(std::string(kind_too_large));
    // The settings, corner, noise and ground mask steps below all read the hand-over, so it has to
    // be filled first.
    hand_over(session, block, seed, kind);
    scale_kind_rows(block);
    {
        InlineSection<CarRecords>* settings = ZELK_TRY(handed_settings(block));
        settings->write()->set_i32(ms::flakes_word, ms::flakes_word_value);
    }
    const std::uint32_t n = picture_of(kind);
    ZELK_TRY(read_stage_picture(block, n, frame));
    {
        // scale_kind_rows has already replaced the level by the base less the level, so this
        // product depends on that order.
        const float level = block.kind_rows.read()->levels[n];
        *block.angle_c.write() = (Value(level) * Value(block.kind_scales.read()->level_factor)).f32();
    }
    const ShapeTables tables = course_shape_tables(session, frame.objects);
    ZELK_TRY(build_shapes(block, tables));
    ZELK_TRY(shapes::prepare_drop_tables(block));
    ZELK_TRY(shapes::prepare_flake_tables(block));
    ZELK_TRY(build_splines(block, tables, frame.splines));
    convert_unit_words(block);
    ZELK_TRY(read_corner_table(block));
    compute_cells(block);
    ZELK_TRY(blocks::fill_car_marks_settings(block));
    ZELK_TRY(build_noise_tables(block));
    stamp_quad_templates(*block.templates.write());
    fill_lanes(block, frame);
    memory::count_into(block.lists.setup, marks::setup_tables_size);
    ZELK_TRY(take_kind_values(block, kind));
    ZELK_TRY(load_mask_pictures(block, frame));
    setup::clear_mark_slot_words(block);
    ZELK_TRY(set_up_surface(block, frame));
    ZELK_TRY(setup::build_entry_ring(block));
    ZELK_TRY(lines::set_up_lines(tables, block));
    block.handover.write()->ready = 1;
    {
        auto state = block.frame.write();
        state->event_copy = 1;
        state->event_next = 1;
    }
    setup::fill_weather_tables(block);
    ZELK_TRY(setup::frame_clock(block, frame.game_clock));
    // Zeroed after the clock step, so the count starts at 0 whatever that step did.
    block.frame.write()->frame_count = 0;
    set_screen_halves(block, frame.screen);
    {
        auto s = block.screen.write();
        // The kind itself is used here, not the clamped picture number, so kinds past the pictures
        // get their own fixed value and not the last picture's.
        s->far_value = kind < marks::pictured_kinds ? s->far_values[kind] : marks::far_past_pictures;
    }
    return ok();
}

}  // namespace zelk::effects
