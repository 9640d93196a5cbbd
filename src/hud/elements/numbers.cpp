/*
 * Turns a value into digit sprites and draws them at x places chosen by the caller, all on one y.
 * The two time functions build a row of eight sprite indices for draw_row, which stops at the
 * first failure; the readout draws its digits directly.
 */
#include "hud/elements/numbers.hpp"

#include <cstdlib>

#include "hud/batch/strips.hpp"

namespace zelk::hud {
namespace {

constexpr std::uint32_t large_first = 2, middle_first = 12, small_first = 24;
constexpr std::uint32_t middle_colon = 22, middle_point = 23;
constexpr std::uint32_t small_plus = 34, small_minus = 35, small_colon = 36, small_point = 37;

Status draw_row(HudDraw& draw, const std::array<std::uint32_t, 8>& sprites, const EightPlaces& x, std::int32_t y) {
    for (std::size_t k = 0; k < 8; ++k) ZELK_TRY(draw_sprite(draw, sprites[k], x[k], y));
    return ok();
}

}  // namespace

Status draw_time(HudDraw& draw, std::int32_t value, const EightPlaces& x, std::int32_t y) {
    const auto d = split_digits(value);
    // The digits arrive as indices into the set starting at 2, so adding 10 moves them to the set
    // starting at 12.
    const std::uint32_t m = middle_first - large_first;
    return draw_row(draw, {d[0] + m, d[1] + m, middle_colon, d[2] + m, d[3] + m, middle_point, d[4] + m, d[5] + m}, x, y);
}

Status draw_signed_time(HudDraw& draw, std::int32_t value, const EightPlaces& x, std::int32_t y) {
    const auto d = split_digits(value);
    const std::uint32_t s = small_first - large_first;
    // d[0], the tens of minutes, has no place here: 75456 shows as +2:34.56. Zero takes the plus.
    return draw_row(draw,
                    {value < 0 ? small_minus : small_plus, d[1] + s, small_colon, d[2] + s, d[3] + s, small_point,
                     d[4] + s, d[5] + s},
                    x, y);
}

Status draw_readout(HudDraw& draw, std::int32_t value, const std::array<std::int32_t, 3>& x, std::int32_t y) {
    // Widening first lets the magnitude of INT32_MIN fit.
    const std::uint32_t v = static_cast<std::uint32_t>(std::llabs(static_cast<long long>(value)) % 1000);
    if (v >= 100) ZELK_TRY(draw_sprite(draw, middle_first + v / 100, x[0], y));
    if (v >= 10) ZELK_TRY(draw_sprite(draw, middle_first + v / 10 % 10, x[1], y));
    return draw_sprite(draw, middle_first + v % 10, x[2], y);
}

}  // namespace zelk::hud
