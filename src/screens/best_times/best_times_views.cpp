#include "screens/best_times/best_times_views.hpp"

#include <algorithm>
#include <vector>

#include "records/stage_list.hpp"
#include "screens/best_times/record_holders.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"
#include "zelk/base/memory/write_256.hpp"

namespace zelk::screens {
namespace {


// The record count of the referenced table (7 for a stage table, 66 for the championship's).
std::uint32_t views_record_limit(const records::StageTableRef& ref) {
    if (ref.stage_table() && ref.slot >= records::stage_table_count) panic("a stage list entry past the twelve tables");
    return static_cast<std::uint32_t>(records::stages_store::table_records(ref.kind));
}

records::StageTableRef views_with_record(records::StageTableRef ref, std::uint32_t record) {
    ref.record = static_cast<std::int32_t>(std::min<std::uint32_t>(record, 0x7FFFFFFF));
    return ref;
}

LabelOf views_labels(DrawContext& context) {
    return [&context](std::uint32_t id) { return label_text(context.texts, id); };
}

}  // namespace

records::StageTableRef table_ref_of(const records::StageListEntry& entry, std::uint32_t record) {
    const bool stage_table = entry.kind == records::stage_table_kind;
    return views_with_record({stage_table ? 1u : 0u, stage_table ? entry.slot : 0u, 0}, record);
}

Result<records::StageTableRef> arcade_stage_entry(std::uint32_t level) {
    const records::StageListEntry entry = ZELK_TRY(records::arcade_level_entry(level));
    return records::StageTableRef{entry.kind, entry.slot, 0};
}

Result<records::StageTableRef> listed_stage_entry(std::uint32_t group, std::uint32_t stage) {
    const records::StageListEntry entry = ZELK_TRY(records::stage_list_entry(group, stage));
    return table_ref_of(entry);
}

std::uint32_t stage_table_title(const records::StagesStore& stages, const records::StageTableRef& ref) {
    const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(stages, ref.kind, ref.slot);
    return static_cast<std::uint32_t>(records::stages_store::field_i32(bytes, records::record_field::name_string));
}

Status draw_table_title_and_line(DrawContext& context, const records::StagesStore& stages,
                                 const StageEntryReader& stage_entry, const RecordIndexReader& record_index) {
    const records::StageTableRef table = ZELK_TRY(stage_entry());
    const std::uint32_t title = stage_table_title(stages, table);
    const std::uint32_t record = record_index();
    if (record > views_record_limit(table)) return Error::bad_input(std::string(record_index_past_end));
    const records::StageTableRef ref = views_with_record(table, record);
    return draw_title_and_line(context, title, [&] {
        return stage_line_within(stages, views_labels(context), ref, choice_line_label);
    });
}

Status draw_times_table(DrawContext& context, menu::MenuOwner& menus, const records::StagesStore& stages,
                        const TimesTableChoice& choice, bool hours) {
    const records::StageTableRef table_ref = ZELK_TRY(choice.stage_entry());
    saves::TypedTable& table = choice.table();
    ZELK_TRY(table_loaded(table, no_times_table));
    ZELK_TRY(draw_table_title_and_line(context, stages, choice.stage_entry, choice.record_index));
    const std::uint32_t record = choice.record_index();
    const std::uint32_t limit = views_record_limit(table_ref);
    if (record > limit) return Error::bad_input(std::string(record_index_past_end));
    if (record == limit) return Error::bad_input(std::string(end_mark_as_record));
    const std::span<const std::uint8_t> located =
        ZELK_TRY(records::stages_store::record_of(stages, views_with_record(table_ref, record)));
    const auto slot = static_cast<std::uint32_t>(records::stages_store::field_i32(located, records::record_field::event_slot));
    ZELK_TRY(draw_stage_best_times(context, menus, table, slot, choice.mode, hours));
    return ok();
}

Status draw_arcade_best_time(DrawContext& context, std::uint32_t level, std::uint32_t record,
                             const records::StagesStore& stages, const BestTimeRow& view, bool hours,
                             std::uint32_t unit) {
    const records::StageTableRef table = ZELK_TRY(arcade_stage_entry(level));
    const std::uint32_t limit = views_record_limit(table);
    if (record > limit) return Error::bad_input(std::string(record_index_past_end));
    if (record == limit) return Error::bad_input(std::string(end_mark_as_record));
    const records::StageTableRef ref = views_with_record(table, record);
    const std::span<const std::uint8_t> located = ZELK_TRY(records::stages_store::record_of(stages, ref));
    const auto speed =
        static_cast<std::uint32_t>(records::stages_store::field_i32(located, records::record_field::fastest_speed));
    ZELK_TRY(speed_with_unit(context, speed, unit));
    return draw_best_time_and_holder(context, stages, view, ref, 0, hours, unit);
}

Status draw_stage_record_times(DrawContext& context, const records::StagesStore& stages, saves::TypedTable& table,
                               const records::StageTableRef& ref, bool hours, std::uint32_t unit) {
    const std::span<const std::uint8_t> located = ZELK_TRY(located_stage_record(stages, ref));
    const auto slot = static_cast<std::uint32_t>(records::stages_store::field_i32(located, records::record_field::event_slot));
    const BestTimeRow view = ZELK_TRY(best_times_view(table, slot));
    return draw_best_time_and_holder(context, stages, view, ref, 0, hours, unit);
}

Status draw_rally_best_time(DrawContext& context, const records::StagesStore& stages, saves::BestTimesStore& tables,
                            std::uint32_t group, const records::StageTableRef& ref, bool hours, std::uint32_t unit) {
    namespace tn = saves::table_number;
    if (!tables.table(tn::rally_times_1).exists()) return ok();
    saves::TypedTable& table = tables.table(saves::stage_times_table(false, group));
    if (!table.exists()) return ok();
    return draw_stage_record_times(context, stages, table, ref, hours, unit);
}

Result<std::string> write_second_stage_heading(DrawContext& context, menu::MenuOwner& menus,
                                               const records::StagesStore& stages, const records::StageTableRef& ref) {
    std::string line = ZELK_TRY(stage_line_for_entry(stages, views_labels(context), ref, choice_line_label));
    ZELK_TRY(plain_buffer::write_256(menus.text_buffers.second_heading, line, second_stage_heading_name));
    line.pop_back();
    return line;
}

}  // namespace zelk::screens
