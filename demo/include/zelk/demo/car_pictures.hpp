// The demo cars' plates, drawn when the folder is written: one picture a model, four cells of
// 128 x 128 texels, each a side of the car's body as the body's faces take it (front, back, flank
// and roof). The body in the model's two paints (the first, with a broad band of the second
// along its lower half), the glass darker (windscreen, side and rear windows), head- and tail-lights,
// bumpers, a number plate, and a wheel at each lower corner of the flank. The same bytes on every
// run; the colours and places are the project's own choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;
using CarPaint = std::array<std::array<std::uint8_t, 3>, 2>;

inline constexpr std::uint16_t car_plate_side = 256;

// The body's sides, each with its cell of the plate.
enum class CarSide : std::uint8_t { front, back, flank, roof };
struct PlateCell {
    std::uint16_t x0, y0, x1, y1;  // texels: columns x0 .. x1 - 1, rows y0 .. y1 - 1
};
// A cell's rows count up the body's side (its first row at the floor), its columns across it.
PlateCell car_plate_cell(CarSide side);

// The colours of the pieces every model shares (0xRRGGBB): the glass, the lights, the tyres and
// the rims; none comes near a model's paint or the stage's colours.
inline constexpr std::uint32_t car_glass = 0x1C2838, car_glass_shine = 0x5A6E86;
inline constexpr std::uint32_t car_head_light = 0xFFF6D2, car_tail_light = 0xC8141E;
inline constexpr std::uint32_t car_tyre = 0x161616, car_rim = 0x9A9CA2, car_trim = 0x2A2A2C;

// A model's plate in its paint.
Bytes car_plate_picture(const CarPaint& paint);

// A car's slide, a picture the size of the screen: its front, flank and back side by side in its
// paint, each 220 pixels square from line 100, above the slideshow's items, on the colour
// `background` (0xRRGGBB). The places are the project's own choice.
inline constexpr std::uint16_t car_slide_width = 800, car_slide_height = 600, car_slide_top = 100, car_slide_side = 220;
Bytes car_slide_picture(const CarPaint& paint, std::uint32_t background);

}  // namespace zelk::demo
