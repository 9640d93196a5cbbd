/*
 * Shared steps for the stage and option screens, mostly checks and fixed-position draws that hand
 * a refusal back to the caller. A name goes into an inline text source and comes out again with
 * its NUL counted in the length, so both conversions must keep the same rule. A stage list entry
 * becomes a table reference only once its record index has passed the check against that table's
 * size.
 */
#include "screens/stages/step_helpers.hpp"

#include <algorithm>

#include "gfx/typefaces/typefaces_game_text.hpp"
#include "records/stage_list.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/shared_line.hpp"
#include "zelk/core/strings/format.hpp"
#include "screens/stages/stage_reads.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::screens {

Result<gfx::TextPlace> name_text_source(std::span<const std::uint8_t> name) {
    // An empty name gives an empty window, so it is refused like a name with no NUL in its first
    // 32 bytes.
    const auto within = name.first(std::min<std::size_t>(name.size(), 32));
    const auto nul = std::find(within.begin(), within.end(), std::uint8_t{0});
    if (nul == within.end()) return Error::bad_input(std::string(name_past_entry));
    gfx::TextPlace place;
    place.kind = 4;
    // "ABC" and its NUL give length 4; source_text takes the 1 off again.
    place.length = static_cast<std::uint64_t>(nul - within.begin()) + 1;
    std::copy(within.begin(), nul + 1, place.text.begin());
    return place;
}

std::string source_text(const gfx::TextPlace& source) {
    // A length of 0 stays 0, since taking 1 from it would wrap to a huge unsigned size.
    const std::size_t length = source.length == 0 ? 0 : static_cast<std::size_t>(source.length) - 1;
    return {reinterpret_cast<const char*>(source.text.data()), length};
}

Status set_fourth_item_value(std::span<InlineSection<menu::MenuItem>> items, std::int32_t value) {
    if (items.size() < 4) return Error::bad_input(std::string(menu::menus_store::item_past_end));
    menu::menus_store::put_item_value(items[3], value);
    return ok();
}

Status check_record_index(const records::StageTableRef& ref) {
    if (ref.stage_table() && ref.slot >= records::stage_table_count) panic("a stage list entry past the twelve tables");
    const auto last = static_cast<std::int64_t>(records::stages_store::table_records(ref.kind));
    // An index equal to the table's size still passes: a stage table accepts 7, its end mark's
    // place, and refuses 8.
    if (ref.record > last) return Error::bad_input(std::string(record_index_past_end));
    return ok();
}

Result<records::StageTableRef> check_stage_count(std::uint32_t group, std::uint32_t entry, std::uint32_t record) {
    const records::StageListEntry listed = ZELK_TRY(records::stage_list_entry(group, entry));
    const bool stage_table = listed.kind == records::stage_table_kind;
    // The clamp keeps a large index from turning negative in the cast: 0xFFFFFFFF becomes
    // 0x7FFFFFFF and is refused, where -1 would pass the upper-bound check.
    const records::StageTableRef ref{stage_table ? 1u : 0u, stage_table ? listed.slot : 0u,
                                     static_cast<std::int32_t>(std::min<std::uint32_t>(record, 0x7FFFFFFF))};
    ZELK_TRY(check_record_index(ref));
    return ref;
}

Status caption_piece(DrawContext& context, std::uint32_t glyph, std::int32_t x) {
    return draw_glyph_at(context, glyph, x, caption_piece_y);
}

Status caption_text(DrawContext& context) {
    ZELK_TRY(gfx::print_game_text_via(context.texts, caption_made_text, true, 0, 405, 507, context.game_text, context.sink));
    return ok();
}

std::string number_with_unit(std::uint32_t number, strings::StringsOwner& strings) {
    return strings::format::number_text(number, 0, 0) + " " + language::added_text(strings, 0x2046);
}

Status draw_meter_rows(DrawContext& context, MeterLines& lines, const MeterColours& colours, const MeterColumn& column) {
    std::int32_t y = 184;
    for (const MeterValue& meter : column.meters) {
        draw_meter(lines, colours, y, 140, meter);
        y += 30;
    }
    const auto n = static_cast<std::int32_t>(column.meters.size());
    // Three meters stand at 184, 214 and 244, so the text goes to 273 and a second text to 303.
    ZELK_TRY(print_through_shared(context, 41, column.text, meter_x, 30 * n + 183));
    if (column.second) return print_through_shared(context, 41, *column.second, meter_x, 30 * n + 213);
    return ok();
}

std::uint8_t renderer_in_settings(const SettingsSource& reread) {
    // An empty source is skipped, because calling an empty std::function throws. The re-read must
    // come first for the choice below to reflect it.
    if (reread) reread();
    std::uint8_t renderer = 0;
    settings::change_advanced_state([&](settings::AdvancedState& state) {
        if (state.loaded) renderer = static_cast<std::uint8_t>(state.applied.renderer);
    });
    return renderer;
}

}  // namespace zelk::screens
