// Small helpers of the stage and option steps: a name as an inline text source, the fourth item's
// value, a stage group's entry with its record index checked, and the renderer choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <span>
#include <string_view>

#include "gfx/typefaces/typefaces_places.hpp"
#include "menu_state/menus_store.hpp"
#include "records/stages_store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "screens/stages/meters.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view name_past_entry = "a name past its entry";

// The bytes up to and with the first NUL, which must lie within the first 32, as an inline
// text source (kind 4) whose length counts the NUL.
Result<gfx::TextPlace> name_text_source(std::span<const std::uint8_t> name);
// The text an inline source holds, without its NUL.
std::string source_text(const gfx::TextPlace& source);

// The fourth item of the menu's items takes the value (fewer than four: "an item past its
// menu's end").
Status set_fourth_item_value(std::span<InlineSection<menu::MenuItem>> items, std::int32_t value);

// A record index up to 7 for a stage table, up to 66 for the championship table; past it "a
// record index past its table's end" (a stage table past the twelve is a fault of the program).
Status check_record_index(const records::StageTableRef& ref);

// Entry `entry` of a stage group as a table reference with `record`: up to 7 for a stage table,
// up to 66 for the championship table ("a record index past its table's end"); the list's own
// refusals pass through.
Result<records::StageTableRef> check_stage_count(std::uint32_t group, std::uint32_t entry, std::uint32_t record);

// The caption bar's pieces: a glyph of the menu glyph table at (x, 510), and made text 0x1004 at
// (405, 507) in the spare typeface slot.
inline constexpr std::int32_t caption_piece_y = 510;
inline constexpr std::uint32_t caption_made_text = 0x1004;
Status caption_piece(DrawContext& context, std::uint32_t glyph, std::int32_t x);
Status caption_text(DrawContext& context);

// The number in decimal, a space and added text 0x2046.
std::string number_with_unit(std::uint32_t number, strings::StringsOwner& strings);

// A column of meters 140 wide at y 184 + 30 i, then its text at x 444, y 30 n + 183 (n meters)
// in typeface 41, and the second text, when there is one, 30 below it.
struct MeterColumn {
    std::vector<MeterValue> meters;
    std::string text;
    std::optional<std::string> second;
};
Status draw_meter_rows(DrawContext& context, MeterLines& lines, const MeterColours& colours, const MeterColumn& column);

// The renderer choice of the settings in effect: the settings text re-read through the source,
// then the choice read under the settings' lock; 0 (the first one) while none are held, else its
// number.
using SettingsSource = std::function<void()>;
std::uint8_t renderer_in_settings(const SettingsSource& reread);

}  // namespace zelk::screens
