// Small helpers of the stage and option steps: a name as an inline text source, the fourth item's
// value, a stage group's entry with its record index checked, and the renderer choice.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/typefaces/typefaces_places.hpp"
#include "menu_state/menus_store.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view name_past_entry = "a name past its entry";

// The bytes up to and with the first NUL, which must lie within the first 32, as an inline
// text source (kind 4) whose length counts the NUL.
Result<gfx::TextPlace> name_text_source(std::span<const std::uint8_t> name);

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

// The renderer choice the options keep: 0 (the first one) when none is kept, else its number.
std::uint8_t renderer_in_settings();

}  // namespace zelk::screens
