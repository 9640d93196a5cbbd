#include "menu_emblems.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "zelk/demo/menu_pictures.hpp"

namespace zelk::demo::emblems {
namespace {

// The flags' colours and their fields' patterns.
constexpr std::uint32_t white = 0xF4F4F0, red = 0xD02030, blue = 0x1E3C96, light_blue = 0x5AA0DC, green = 0x1E8C3C,
                        yellow = 0xF8D020, orange = 0xF07820, dark = 0x2A2A2A, maroon = 0x7A1E2E, teal = 0x1E8C8C,
                        purple = 0x6A2A8A;
constexpr std::uint32_t frame_colour = 0x303030;

enum class Field : std::uint8_t {
    across,    // three bands from the top: first, second, third colour
    down,      // three bands from the left
    halves,    // two bands from the top: first, second
    sides,     // two bands from the left
    cross,     // a cross of the second colour (its middle the third) on the first, nearer the left edge
    disc,      // a disc of the second colour in the middle of the first
    diagonal,  // the first below the diagonal from the lower left, the second above, a band of the third on it
};
struct Flag {
    Field field;
    std::uint32_t first, second, third;
};
// The project's flags, one a nationality in the order of their numbers (0 to 39, the player pages'
// texts): the project's choice of stripes, crosses and discs in a handful of strong colours, each
// flag its own.
constexpr std::array<Flag, flag_count> flags{{
    {Field::across, light_blue, white, light_blue}, {Field::across, red, white, red},
    {Field::down, dark, yellow, red},               {Field::disc, green, yellow, yellow},
    {Field::down, red, white, red},                 {Field::cross, red, white, white},
    {Field::halves, white, red, red},               {Field::disc, red, yellow, yellow},
    {Field::across, red, white, blue},              {Field::cross, blue, yellow, yellow},
    {Field::cross, blue, white, red},               {Field::across, light_blue, dark, white},
    {Field::cross, white, blue, blue},              {Field::down, blue, white, red},
    {Field::across, dark, red, yellow},             {Field::across, blue, white, blue},
    {Field::across, red, white, green},             {Field::cross, light_blue, white, light_blue},
    {Field::down, orange, white, green},            {Field::down, green, white, orange},
    {Field::down, green, white, red},               {Field::disc, white, red, red},
    {Field::across, dark, red, green},              {Field::across, maroon, white, maroon},
    {Field::across, yellow, green, red},            {Field::down, green, white, maroon},
    {Field::halves, red, white, white},             {Field::across, red, white, light_blue},
    {Field::diagonal, blue, red, white},            {Field::cross, red, white, blue},
    {Field::halves, white, purple, purple},         {Field::sides, green, red, red},
    {Field::down, blue, yellow, red},               {Field::across, white, blue, red},
    {Field::across, white, light_blue, green},      {Field::across, red, yellow, red},
    {Field::cross, light_blue, yellow, yellow},     {Field::disc, red, white, white},
    {Field::diagonal, blue, white, red},            {Field::across, teal, white, orange},
}};

// The field's colour at (u, v) of its w x h pixels (a pixel's middle at + 0.5).
std::uint32_t field_pixel(const Flag& flag, std::uint32_t u, std::uint32_t v, std::uint32_t w, std::uint32_t h) {
    const double x = u + 0.5, y = v + 0.5;
    const std::array<std::uint32_t, 3> bands{flag.first, flag.second, flag.third};
    switch (flag.field) {
        case Field::across: return bands[v * 3 / h];
        case Field::down: return bands[u * 3 / w];
        case Field::halves: return bands[v * 2 / h];
        case Field::sides: return bands[u * 2 / w];
        case Field::cross: {
            const double arm_x = w * 0.36, arm_y = h / 2.0;
            const double across = std::min(std::abs(x - arm_x), std::abs(y - arm_y));
            return across < 1.0 ? flag.third : across < 2.0 ? flag.second : flag.first;
        }
        case Field::disc: {
            const double dx = x - w / 2.0, dy = y - h / 2.0, r = h * 0.32;
            return dx * dx + dy * dy < r * r ? flag.second : flag.first;
        }
        case Field::diagonal: {
            // The signed distance from the line through the lower left and upper right corners.
            const double off = (x * h - (h - y) * w) / std::hypot(static_cast<double>(w), static_cast<double>(h));
            return std::abs(off) < 1.5 ? flag.third : off > 0 ? flag.second : flag.first;
        }
    }
    return flag.first;
}

// A colour the sheet shows as drawn: black would be its blank, magenta its frames.
std::uint32_t shown(std::uint32_t colour) {
    if (colour == 0) return 0x101010;
    if (colour == 0xFF00FF) return 0xF000F0;
    return colour;
}

std::uint32_t packed(const std::array<std::uint8_t, 3>& c) {
    return std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
}

// The colour at half its brightness: the plate's rim.
std::uint32_t darker(std::uint32_t colour) { return colour >> 1 & 0x7F7F7F; }

// The badges' marks, one a car in turn: whether (dx, dy) from the mark's middle is inked.
bool mark_inks(std::uint32_t car, double dx, double dy) {
    switch (car % 4) {
        case 0: {
            const double along = std::abs(dy) + dx + 1.0;  // a chevron pointing ahead
            return along >= 0 && along < 3.0 && std::abs(dy) < 3.5;
        }
        case 1: return std::abs(dx) + std::abs(dy) < 3.5;                                // a diamond
        case 2: return std::abs(dy) < 3.5 && std::abs(dx) >= 1.5 && std::abs(dx) < 3.5;  // two bars
        default: {
            const double r = std::hypot(dx, dy);  // a ring
            return r >= 1.8 && r < 3.4;
        }
    }
}

}  // namespace

std::uint32_t flag_pixel(std::uint32_t nationality, std::uint32_t x, std::uint32_t y) {
    if (x == 0 || y == 0 || x + 1 >= flag_width || y + 1 >= flag_height) return frame_colour;
    return shown(field_pixel(flags[nationality % flags.size()], x - 1, y - 1, flag_width - 2, flag_height - 2));
}

// The plate: a rim in its first paint's darker shade round the first paint, a band of the second
// along its lower rows (as the car's own body has), the mark in the second paint above it.
std::uint32_t badge_pixel(std::uint32_t car, const CarPaint& paint, std::uint32_t x, std::uint32_t y) {
    const std::uint32_t body = shown(packed(paint[0])), band = shown(packed(paint[1]));
    if (x == 0 || y == 0 || x + 1 >= badge_width || y + 1 >= badge_height) return shown(darker(body));
    constexpr std::uint32_t band_rows = 4;
    if (y + 1 + band_rows >= badge_height) return band;
    const double dx = x + 0.5 - badge_width / 2.0, dy = y + 0.5 - (badge_height - band_rows) / 2.0;
    return mark_inks(car, dx, dy) ? band : body;
}

}  // namespace zelk::demo::emblems
