// Meters drawn from horizontal lines at x 444, 18 rows high: a background the meter's width, a
// fill by the magnitude (one-sided from the left, two-sided from the middle towards the
// direction's side) and, two-sided, the middle line.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"

namespace zelk::screens {

struct MeterValue {
    std::int32_t magnitude = 0;  // percent, clamped to 0..100
    std::int32_t direction = 0;  // its sign: the side of a two-sided meter
    bool one_sided = false;
};

// Where a meter's lines go: a line of raw pixel colour (the screen's 16- or 32-bit value).
class MeterLines {
  public:
    virtual ~MeterLines() = default;
    virtual void hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) = 0;
};

struct MeterColours {
    std::uint32_t background, fill, middle;
};
inline constexpr MeterColours meter_colours_16{0x0045, 0x25BD, 0xBEDF};
inline constexpr MeterColours meter_colours_32{0x040A2E, 0x20B4EC, 0xB8D8FF};
inline constexpr std::int32_t meter_x = 444;
inline constexpr std::int32_t meter_rows = 18;

// The colours for a screen of `bits_per_pixel` (16: the 16-bit values, else the 32-bit ones).
MeterColours meter_colours(std::uint32_t bits_per_pixel);
void draw_meter(MeterLines& lines, const MeterColours& colours, std::int32_t y, std::int32_t width,
                const MeterValue& value);

// The lines on the screen of the graphics owner, in the depth its surface has.
class ScreenMeterLines final : public MeterLines {
  public:
    explicit ScreenMeterLines(gfx::GfxOwner& owner) : owner_(owner) {}
    void hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) override;

  private:
    gfx::GfxOwner& owner_;
};

}  // namespace zelk::screens
