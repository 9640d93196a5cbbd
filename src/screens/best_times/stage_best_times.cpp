#include "screens/best_times/stage_best_times.hpp"

#include <cstring>

#include "saves/stage_best_times.hpp"
#include "screens/best_times/best_scores_table.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

namespace btr = saves::best_time_row;
namespace rf = records::record_field;

constexpr std::size_t block_rows = saves::rows_per_block;
constexpr std::uint32_t seal_words_at = 0;

std::uint32_t entry_word(std::span<const std::uint8_t> entry, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, entry.data() + at, 4);
    return value;
}

bool empty_slot(const saves::PlayerNameRef& ref) {
    return (ref.raw_flag & 1) != 0 && ref.raw == 0xFFFFFFFFu;
}

std::uint32_t record_word(std::span<const std::uint8_t> record, std::size_t at) {
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, at));
}

}  // namespace

BestTimeRow best_time_row(std::span<const std::uint8_t> entry, const saves::PlayerNameRef& ref) {
    BestTimeRow row;
    row.time = static_cast<std::uint32_t>(btr::time_of(entry));
    row.nationality = entry_word(entry, btr::nationality.at);
    row.car = entry_word(entry, btr::car_number.at);
    row.lit = btr::new_mark_of(entry) == 1;
    row.empty = empty_slot(ref);
    row.seal = {entry_word(entry, seal_words_at), entry_word(entry, seal_words_at + 4)};
    row.name_broken = !name_of_field(entry.data() + btr::name.at, entry.size() - btr::name.at, row.name);
    if (row.name_broken) row.name.clear();
    return row;
}

Result<StageBlock> copy_stage_rows(saves::TypedTable& table, std::uint32_t stage) {
    StageBlock block;
    ZELK_TRY(saves::with_row_block(table, stage, stage_past_best_times, [&](saves::TableRecords& rows, std::size_t first) {
        for (std::size_t k = 0; k < block_rows; ++k) block.rows[k] = best_time_row(rows.record(first + k), rows.refs[first + k]);
        // Past the last stage there is no entry to read: the last stage always has more.
        const std::size_t next = first + block_rows;
        block.more = next >= rows.count ? 1 : (empty_slot(rows.refs[next]) ? 0 : 1);
    }));
    return block;
}

Result<std::uint8_t> draw_stage_best_times(DrawContext& context, menu::MenuOwner& menus, saves::TypedTable& table,
                                           std::uint32_t stage, RowsMode mode, bool hours) {
    const StageBlock block = ZELK_TRY(copy_stage_rows(table, stage));
    bool name_broken = false;
    for (const BestTimeRow& row : block.rows) name_broken = name_broken || row.name_broken;
    const Error broken = Error::bad_input(std::string(best_name_without_end));
    std::int32_t y = 240;
    for (std::size_t k = 0; k < block.rows.size(); ++k) {
        const BestTimeRow& row = block.rows[k];
        if (k > 0 && row.empty) {
            if (name_broken) return broken;
            return std::uint8_t{0};
        }
        const gfx::DrawnText name = ZELK_TRY(print_shared(context, row.lit ? 12 : 15, row.name, 240, y));
        ZELK_TRY(print_fixed_time(context, row.lit ? 11 : 14, strings::format::time_text(row.time, hours), 630, name.y));
        const gfx::DrawnText place = ZELK_TRY(print_shared(
            context, row.lit ? 13 : 16, strings::format::number_text(static_cast<std::uint32_t>(k + 1), 0, 0), 200, name.y));
        const std::int32_t glyph_line = place.y + (mode == RowsMode::KeepLineAndBadge ? 4 : 0);
        if (mode != RowsMode::Draw) menus.draw_work_store.write()->screen_result = static_cast<std::uint32_t>(glyph_line);
        ZELK_TRY(draw_glyph_at(context, flag_glyph(row.nationality), 210, glyph_line));
        ZELK_TRY(draw_glyph_at(context, badge_glyph(row.car), 460, glyph_line));
        if (mode == RowsMode::KeepLineAndBadge) menus.draw_work_store.write()->second_result = badge_glyph(row.car);
        y = place.y + 25;
    }
    if (name_broken) return broken;
    return block.more;
}

Status draw_record_line(DrawContext& context, std::uint32_t nationality, std::string_view name, std::uint32_t car,
                        std::string_view text) {
    return draw_record_line_at(context, 507, nationality, name, car, text);
}

Status draw_record_line_at(DrawContext& context, std::int32_t y, std::uint32_t nationality, std::string_view name,
                           std::uint32_t car, std::string_view text) {
    ZELK_TRY(print_id_in(context, 26, 418, 322, y));
    ZELK_TRY(draw_glyph_at(context, flag_glyph(nationality), 335, y));
    ZELK_TRY(print_shared(context, 15, name, 370, y));
    ZELK_TRY(draw_glyph_at(context, badge_glyph(car), 549, y));
    ZELK_TRY(print_shared(context, 15, text, 610, y));
    return ok();
}

Status draw_best_times_page(DrawContext& context, menu::MenuOwner& menus, const records::StagesStore& stages,
                            saves::TypedTable& table, const records::StageTableRef& ref, bool hours,
                            std::uint32_t unit) {
    const std::span<const std::uint8_t> record = ZELK_TRY(records::stages_store::record_of(stages, ref));
    ZELK_TRY(draw_stage_best_times(context, menus, table, record_word(record, rf::event_slot), RowsMode::KeepLine, hours));
    const records::HolderName holder = ZELK_TRY(records::stages_store::record_holder_name(stages, ref, 0));
    const std::string speed = ZELK_TRY(speed_with_unit(context, record_word(record, rf::fastest_speed), unit));
    return draw_record_line(context, record_word(record, rf::fastest_nation),
                            std::string_view(reinterpret_cast<const char*>(holder.bytes.data()), holder.length),
                            record_word(record, rf::fastest_car), speed);
}

Result<BestTimeRow> best_times_view(saves::TypedTable& table, std::uint32_t stage) {
    ZELK_TRY(table_loaded(table, no_best_times_table));
    BestTimeRow view;
    ZELK_TRY(saves::with_row_block(table, stage, stage_past_best_times, [&](saves::TableRecords& rows, std::size_t first) {
        view = best_time_row(rows.record(first), rows.refs[first]);
    }));
    return view;
}

Status draw_best_time_and_holder(DrawContext& context, const records::StagesStore& stages, const BestTimeRow& view,
                                 const records::StageTableRef& ref, std::uint32_t holder, bool hours,
                                 std::uint32_t unit) {
    if (view.name_broken) return Error::bad_input(std::string(best_time_name_without_end));
    const std::span<const std::uint8_t> record = ZELK_TRY(records::stages_store::record_of(stages, ref));
    const bool fastest = holder == 0;
    RecordHolder speed_holder;
    speed_holder.nationality = record_word(record, fastest ? rf::fastest_nation : rf::time_trial_nation);
    speed_holder.car = record_word(record, fastest ? rf::fastest_car : rf::time_trial_car);
    speed_holder.value = record_word(record, fastest ? rf::fastest_speed : rf::time_trial_speed);
    const records::HolderName name = ZELK_TRY(records::stages_store::record_holder_name(stages, ref, holder));
    speed_holder.name.assign(reinterpret_cast<const char*>(name.bytes.data()), name.length);
    const RecordHolder time_holder{view.name, view.nationality, view.car, view.time};
    return draw_record_holders(context, time_holder, speed_holder, hours, unit);
}

}  // namespace zelk::screens
