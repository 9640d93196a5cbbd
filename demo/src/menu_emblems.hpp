// The tables' emblems on the menus' sprite sheet: a driver's flag by nationality and a car's badge
// by car number, each a picture of its own size, given a pixel at a time (0xRRGGBB) for the sheet
// to lay into its cell. Neither answers black (the sheet's blank) or magenta (its frames).
#pragma once

#include <cstdint>

#include "zelk/demo/car_pictures.hpp"

namespace zelk::demo::emblems {

// Pixel (x, y) of nationality n's flag (flag_width x flag_height): a dark frame round its field.
std::uint32_t flag_pixel(std::uint32_t nationality, std::uint32_t x, std::uint32_t y);

// Pixel (x, y) of car n's badge (badge_width x badge_height), a plate in the car's two paints.
std::uint32_t badge_pixel(std::uint32_t car, const CarPaint& paint, std::uint32_t x, std::uint32_t y);

}  // namespace zelk::demo::emblems
