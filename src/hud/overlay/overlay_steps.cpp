/*
 * Holds the small steps that the one-view and shared-screen layouts have in common. They pass
 * values on through the HUD record: times are converted into it first and then read back by index.
 */
#include "hud/overlay/overlay_steps.hpp"

#include "hud/batch/strips.hpp"

namespace zelk::hud {
namespace {
namespace hr = race::hud_record;
}  // namespace

void refresh_times(HudDraw& draw) {
    const std::size_t from[6] = {words::player0.left_time, words::player0.right_time, words::player0.main_time,
                                 words::player1.left_time, words::player1.right_time, words::player1.main_time};
    // Division by 10 drops the last digit: 83456 becomes 8345. Indices 0 to 2 are player 0's, 3 to
    // 5 player 1's.
    for (std::size_t k = 0; k < 6; ++k) draw.record.set_i32(hr::times + 4 * k, draw.state.i32(from[k]) / 10);
}

std::int32_t hud_time(const race::HudRecord& record, std::size_t k) {
    return record.i32(hr::times + 4 * k);
}

Status draw_place_digits(HudDraw& draw, const words::PlayerWords& player, std::int32_t x0, std::int32_t x1,
                         std::int32_t y) {
    const auto digits = split_digits(draw.state.i32(player.place));
    ZELK_TRY(draw_sprite(draw, digits[4], x0, y));
    return draw_sprite(draw, digits[5], x1, y);
}

std::uint32_t dial_sprite(HudDraw& draw, std::size_t player) {
    const std::int32_t variant = draw.state.i32(words::gauge_variants + 4 * player);
    draw.record.set_i32(hr::gauge_variant, variant);
    // Leaves the pen on the sprite's kind, so draw the sprite before changing the kind.
    set_pen_kind(draw.record, variant != 0 ? 194 : hud_sheet);
    return variant != 0 ? 96 : 94;
}

}  // namespace zelk::hud
