// A stage's ten best times from one of the four stages' best-times tables: the rows read from the
// stage's block (place, flag, name, car badge and time, the rows entered in this event lit), the
// record line under them, the first entry of a block as a view, and the best time beside the
// stage's record holder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "records/stages_store.hpp"
#include "screens/best_times/record_holders.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::screens {

inline constexpr std::string_view stage_past_best_times = "a stage past its best times table";
inline constexpr std::string_view no_best_times_table = "no best times table";
inline constexpr std::string_view best_time_name_without_end = "a best time's name without its end";

// One best-time entry as the pages draw it: its name (empty and marked when the name has no NUL
// in the rest of the entry or is longer than 64 bytes), time, nationality, car, whether it was
// entered in this event (lit), whether its slot is empty (name entry -1), and its two seal words.
struct BestTimeRow {
    std::string name;
    bool name_broken = false;
    std::uint32_t time = 0, nationality = 0, car = 0;
    bool lit = false, empty = false;
    std::array<std::uint32_t, 2> seal{};
};
BestTimeRow best_time_row(std::span<const std::uint8_t> entry, const saves::PlayerNameRef& ref);

// A block's ten rows and whether the stage after it has a first entry in use (1 for the last
// stage), copied under the table's lock; "a stage past its best times table" past the blocks.
struct StageBlock {
    std::array<BestTimeRow, 10> rows;
    std::uint8_t more = 0;
};
Result<StageBlock> copy_stage_rows(saves::TypedTable& table, std::uint32_t stage);

// Mode 0 draws only; 1 also keeps each row's glyph line in the draw-work store's first word; 2
// keeps that line + 4, and each row's badge in the second word.
enum class RowsMode : std::uint8_t { Draw = 0, KeepLine = 1, KeepLineAndBadge = 2 };

// The rows from y 240, 25 apart, up to the first empty one after the first row. Gives the byte
// `more` (0 when an empty row ended the table); a broken name is drawn empty and is the result
// once the rows are drawn.
Result<std::uint8_t> draw_stage_best_times(DrawContext& context, menu::MenuOwner& menus, saves::TypedTable& table,
                                           std::uint32_t stage, RowsMode mode, bool hours);

// At y 507: text 418 (typeface 26) at x 322, the flag at 335, the name at 370, the badge at 549
// and the text at 610.
Status draw_record_line(DrawContext& context, std::uint32_t nationality, std::string_view name, std::uint32_t car,
                        std::string_view text);
// The same line at another height.
Status draw_record_line_at(DrawContext& context, std::int32_t y, std::uint32_t nationality, std::string_view name,
                           std::uint32_t car, std::string_view text);

// The best times page of a located stage record: its best times (kept lines, mode 1) from the
// block its `event_slot` names, then the record line of its fastest record holder with the speed
// in the units.
Status draw_best_times_page(DrawContext& context, menu::MenuOwner& menus, const records::StagesStore& stages,
                            saves::TypedTable& table, const records::StageTableRef& ref, bool hours,
                            std::uint32_t unit);

// The first (best) entry of stage block `stage`.
Result<BestTimeRow> best_times_view(saves::TypedTable& table, std::uint32_t stage);

// The view as the time record's holder beside the located record's holder (0 the fastest, 1 the
// time trial's) as the speed record's.
Status draw_best_time_and_holder(DrawContext& context, const records::StagesStore& stages, const BestTimeRow& view,
                                 const records::StageTableRef& ref, std::uint32_t holder, bool hours,
                                 std::uint32_t unit);

}  // namespace zelk::screens
