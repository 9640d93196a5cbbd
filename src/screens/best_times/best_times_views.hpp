// What the stage screens show of a stage beside its card or results, found from a stage entry:
// the table's title and the stage's line, the stage's ten best times, its best time beside its
// record holders, and the second stage heading.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::screens {

using records::arcade_level_past_list;
inline constexpr std::string_view no_times_table = "no times table";
inline constexpr std::string_view no_record_table_selected =
    "no record table is selected: the original reads through null";

// A stage entry as a table reference (its record index left 0) and the record index within it.
using StageEntryReader = std::function<Result<records::StageTableRef>()>;
using RecordIndexReader = std::function<std::uint32_t()>;

// The table a stage list entry names (a stage table for kind 1, else the championship table) with
// the record index.
records::StageTableRef table_ref_of(const records::StageListEntry& entry, std::uint32_t record = 0);

// An arcade level's stage table: levels 0..5 read stage table 5 - level; level 6 is the list's end
// mark ("a stage list's end mark read as a table"), a higher one `arcade_level_past_list`.
Result<records::StageTableRef> arcade_stage_entry(std::uint32_t level);
// The stage list's entry of a stage group and stage as a table reference (the list's refusals).
Result<records::StageTableRef> listed_stage_entry(std::uint32_t group, std::uint32_t stage);

// The title (`name_string` of its first record) of the referenced table.
std::uint32_t stage_table_title(const records::StagesStore& stages, const records::StageTableRef& ref);

// The entry's table title at (747, 119) and the line of its record (label 1154) at (747, 145). A
// record index past the table's count is `record_index_past_end`; the count itself goes on to
// the line, which refuses it.
Status draw_table_title_and_line(DrawContext& context, const records::StagesStore& stages,
                                 const StageEntryReader& stage_entry, const RecordIndexReader& record_index);

// The ten best times of a stage from the table the choice names, under its title and line.
struct TimesTableChoice {
    StageEntryReader stage_entry;
    RecordIndexReader record_index;
    std::function<saves::TypedTable&()> table;
    RowsMode mode = RowsMode::Draw;
};
Status draw_times_table(DrawContext& context, menu::MenuOwner& menus, const records::StagesStore& stages,
                        const TimesTableChoice& choice, bool hours);

// The arcade stage's best time beside its fastest holder: the level and record index checked,
// and the holder's speed written once in the unit to check it, before anything is drawn.
Status draw_arcade_best_time(DrawContext& context, std::uint32_t level, std::uint32_t record,
                             const records::StagesStore& stages, const BestTimeRow& view, bool hours,
                             std::uint32_t unit);

// The located stage's best time (its block named by `event_slot`) beside its fastest holder.
Status draw_stage_record_times(DrawContext& context, const records::StagesStore& stages, saves::TypedTable& table,
                               const records::StageTableRef& ref, bool hours, std::uint32_t unit);

// The same from the rally table of the group (1, else 0), once the group-1 table is loaded; an
// unloaded table draws nothing.
Status draw_rally_best_time(DrawContext& context, const records::StagesStore& stages, saves::BestTimesStore& tables,
                            std::uint32_t group, const records::StageTableRef& ref, bool hours, std::uint32_t unit);

// The referenced record's stage line (label 1154) into the menus' second stage heading; gives the
// line without its NUL.
Result<std::string> write_second_stage_heading(DrawContext& context, menu::MenuOwner& menus,
                                               const records::StagesStore& stages, const records::StageTableRef& ref);

}  // namespace zelk::screens
