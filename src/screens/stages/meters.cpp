/*
 * Builds a meter out of horizontal lines handed to a MeterLines, which decides where they go. The
 * order is background, fill, middle line, so the middle line stays visible over the fill.
 */
#include "screens/stages/meters.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "gfx/draw2d/rect.hpp"

namespace zelk::screens {

MeterColours meter_colours(std::uint32_t bits_per_pixel) {
    return bits_per_pixel == 16 ? meter_colours_16 : meter_colours_32;
}

void draw_meter(MeterLines& lines, const MeterColours& colours, std::int32_t y, std::int32_t width,
                const MeterValue& value) {
    // Rows past the last a 32-bit y reaches are drawn nowhere.
    if (y > 2'147'483'629) return;
    const auto rows = [&](std::int32_t x, std::int32_t length, std::uint32_t colour) {
        for (std::int32_t row = 0; row < meter_rows; ++row) lines.hline(x, y + row, length, colour);
    };
    rows(meter_x, width, colours.background);
    const std::int64_t m = std::clamp(value.magnitude, 0, 100);
    std::int32_t length = 0, from = meter_x;
    if (value.one_sided) {
        // Multiplied in 64 bits, because width × 100 can pass the 32-bit range.
        length = static_cast<std::int32_t>(std::int64_t{width} * m / 100);
    } else {
        // The fill has half the width to grow in. With width 200 and magnitude 50 it is 50 long: a
        // negative direction runs it from 494 up to the middle at 544, otherwise it starts at 544.
        length = static_cast<std::int32_t>(std::int64_t{width / 2} * m / 100);
        from = meter_x + width / 2 - (value.direction < 0 ? length : 0);
    }
    if (length > 0) rows(from, length, colours.fill);
    if (!value.one_sided) rows(meter_x + width / 2, 1, colours.middle);
}

void ScreenMeterLines::hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) {
    // The raw colour travels as a one-entry palette over this local array, which lives only until
    // the function returns.
    const std::array<std::uint32_t, 1> raw{colour};
    gfx::draw_hline(x, y, length, 0, gfx::PaletteRef{std::span<const std::uint32_t>(raw), 0}, owner_);
}

}  // namespace zelk::screens
