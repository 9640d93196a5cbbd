/*
 * Places the marks and the position on the time bar with whole-number division, and gives the tip
 * line's alpha and the blinking colour from elapsed time. All of it depends on the arguments
 * alone.
 */
#include "menu/replay_viewer/viewer_bar.hpp"

#include <limits>
#include <string>

namespace zelk::menu::replay_viewer {
namespace {

constexpr std::uint64_t fade_from_ms = 1000, gone_from_ms = 1250;

// The quotient is the pixel offset and the remainder is kept beside it; a quotient over 32 bits is
// refused, not cut short.
Result<BarOffset> bar_share(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t share = numerator / denominator;
    if (share > std::numeric_limits<std::uint32_t>::max()) return Error::bad_input(std::string(mark_past_bar));
    return BarOffset{static_cast<std::uint32_t>(share), static_cast<std::uint32_t>(numerator % denominator)};
}

}  // namespace

Result<BarPositions> bar_positions(std::uint32_t mark_1, std::uint32_t mark_2, std::uint32_t second,
                                   std::uint32_t step, std::uint32_t width, std::uint32_t length) {
    if (length == 0) return Error::bad_input(std::string(mark_past_bar));
    const std::uint64_t w = width, len = length;
    BarPositions bar;
    bar.mark_1 = ZELK_TRY(bar_share(mark_1 * w, len));
    bar.mark_2 = ZELK_TRY(bar_share(mark_2 * w, len));
    const std::uint64_t at = std::uint64_t{second} * 100 + step;
    // w x (second x 100 + step) passes 64 bits only for a position no replay reaches; refused too.
    if (at != 0 && w > std::numeric_limits<std::uint64_t>::max() / at) return Error::bad_input(std::string(mark_past_bar));
    // The position counts hundredths of a second, so the length is scaled by 100 too: width 200,
    // length 50, second 10, step 50 gives 200 x 1050 / 5000 = 42.
    bar.position = ZELK_TRY(bar_share(w * at, len * 100));
    return bar;
}

std::optional<std::uint8_t> tip_alpha(std::uint64_t ms) {
    if (ms < fade_from_ms) return std::uint8_t{255};
    if (ms >= gone_from_ms) return std::nullopt;
    // Falls from 255 at 1000 ms through 127 at 1125 to 1 at 1249; ms is below 1250 here, so the
    // unsigned subtraction cannot wrap.
    return static_cast<std::uint8_t>(((318750 - 255 * ms) >> 1) / 125);
}

std::uint32_t blink_colour(std::uint32_t ticks, bool editing) {
    if (editing) return colour_red;
    return (ticks & 8) != 0 ? colour_yellow : colour_red;
}

}  // namespace zelk::menu::replay_viewer
