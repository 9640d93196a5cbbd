// A stage's card before it is driven: the two markers on the stage map, its start and finish
// times of day, its length, four shares, temperature, a second distance, a one-line text, a long
// text and a figure line, each with its label.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "records/stages_store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// What a stage's track entry tells the card: the duration (hours x 100 + minutes), the length
// (hundredths of a mile), the long and one-line texts' ids, the temperature (degrees Celsius), the
// distance (tenths of a mile), the four shares (percentages), the race word, the figure and the
// flag that names the figure line.
struct StageCardFacts {
    std::uint32_t duration = 0, length = 0, long_text = 0, line_text = 0;
    std::int32_t temperature = 0;
    std::uint32_t distance = 0;
    std::array<std::uint32_t, 4> shares{};
    std::uint32_t race_word = 0, figure = 0;
    bool flag = false;
};
// The facts of a located record, read when the card reaches them.
using StageFactsReader = std::function<Result<StageCardFacts>()>;

// The card's places and its typefaces: the two headings (837, 852) in the heading typeface. With
// a race stage word given (race copy), the facts' race word is written into it. Each text is
// drawn in turn; the first refusal ends the card with what was drawn left drawn.
struct StageCard {
    std::uint32_t heading_typeface = 17;
    std::uint32_t* race_stage = nullptr;
    std::uint32_t unit = 0;
};
Status draw_stage_card(DrawContext& context, const records::StagesStore& stages, const records::StageTableRef& ref,
                       const StageFactsReader& facts, const StageCard& card);

// A time of day (hours x 100 + minutes) in minutes.
std::uint32_t clock_minutes(std::uint32_t hhmm);

}  // namespace zelk::screens
