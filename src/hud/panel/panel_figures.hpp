// The panel: the figures the HUD shows for each view's car (revs, gear and readout, the main time
// and the two time boxes, the place, the map arrow and heading, the signs, the start countdown
// and the stage bar's colour codes), worked out once a drawn frame from the car snapshots and
// written into the HUD values that the overlay pass draws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "hud/frame/frame_owner.hpp"
#include "scene/view_texts.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/frame_cells.hpp"

namespace zelk::race {

inline constexpr std::string_view view_car_missing = "a car block at no car's place";
inline constexpr std::string_view colour_count_past = "a count past the colour buffer's 0x40 dwords";
inline constexpr std::string_view splits_past_times = "more splits than a block's times";
inline constexpr std::string_view player_block_missing = "a view without its car block";
inline constexpr std::string_view neighbour_past_or_null = "a neighbour's car past the eight or null";
inline constexpr std::string_view neighbour_past = "a neighbour's car past the eight";
inline constexpr std::string_view neighbour_block_null = "a neighbour's block is null";
using frame_draw::view_past_four;

// The start countdown's icon of a car: nothing is written while a false start is counted or
// before the count-down begins (run_ticks below 300).
struct CountdownIcon {
    bool written = false;
    std::int32_t enabled = 0, digit = 0, size = 0, alpha = 0, y_offset = 0;
    bool piece_changed = false;  // a whole second: the digit's texture is reloaded next frame
};
CountdownIcon countdown_icon(std::int32_t run_ticks, bool false_start);

// The stage bar's colour codes of a car: every part not yet passed 12, each passed split 4 when
// its time is above the one before (the first against 99), else 8.
Result<std::array<std::int32_t, 64>> stage_colour_codes(std::uint32_t parts, std::uint32_t splits_passed,
                                                        const std::array<std::int32_t, 16>& split_times);

// The map arrow's heading: (0 - car_heading) >> 14 steps of pi (the product exact, rounded once)
// times S1 over S2.
float map_heading(std::uint32_t car_heading, float s1, float s2);

// A car's distance along the stage from its checkpoint's distance and the start checkpoint's:
// their difference halved (none below 0), over S2 and S4, twice, in double precision.
float stage_progress(std::uint32_t distance, std::uint32_t start, float s2, float s4);

// A game mode 2 place text: seven spaces when `blank`, else " CAR " and the number's last two
// digits; the text's eighth byte is kept.
void put_place_text(std::span<std::uint8_t, 8> text, bool blank, std::uint32_t number);

// The panel step over the frame's car snapshots.
Status draw_panel(Session& session, FrameContext& context);

}  // namespace zelk::race
