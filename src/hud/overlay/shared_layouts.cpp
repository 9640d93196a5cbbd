// The HUD of two players sharing one screen: beside each other (the reference's two halves onto
// the screen's two halves) or one above the other. Sprites of these layouts are drawn at 192 /
// the sheet scale, the time boxes have no labels and the players' icon blocks stand for the car
// icon.
#include "hud/batch/placement.hpp"
#include "hud/overlay/overlay_steps.hpp"
#include "hud/elements/icons_signs.hpp"
#include "hud/elements/numbers.hpp"
#include "hud/elements/stage_bar.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;
using words::player0;
using words::player1;

// Player 1's places are player 0's moved by 401, the same shift that the gear, dial, map frame and
// readout take in draw_beside.
constexpr EightPlaces main_time_left{35, 55, 75, 83, 103, 123, 131, 151};
constexpr EightPlaces main_time_right{436, 456, 476, 484, 504, 524, 532, 552};
constexpr EightPlaces left_box{8, 22, 35, 42, 56, 69, 76, 90};
constexpr EightPlaces right_box{695, 709, 722, 729, 743, 756, 763, 777};

// Leaves its own placement, a black pen and the solid texel behind, so the caller has to set what
// it needs next.
Status divider(HudDraw& draw, std::uint32_t mode, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    set_placement(draw.record, mode);
    set_pen(draw.record, hud_sheet, black, 255);
    set_solid_texel(draw.record);
    return add_pen_quad(draw, x0, y0, x1, y1);
}

Status gear(HudDraw& draw, const words::PlayerWords& player, std::int32_t x, std::int32_t y, std::int32_t gx,
            std::int32_t gy) {
    ZELK_TRY(draw_scaled_sprite(draw, 73, x, y));
    return draw_scaled_sprite(draw, gear_sprite(draw.record, draw.state.i32(player.gear)), gx, gy);
}

// The cars are drawn before sprite 95, so the frame lies over them.
Status map_and_frame(HudDraw& draw, const HudSource& source, std::uint32_t row, std::int32_t x, std::int32_t y) {
    set_pen_kind(draw.record, hud_sheet);
    ZELK_TRY(draw_source_map_cars(draw, source, row));
    return draw_scaled_sprite(draw, 95, x, y);
}

// Both players' box times: player 0's at y0, player 1's at y1.
Status box_times(HudDraw& draw, std::int32_t y0, std::int32_t y1) {
    // Indices 0 and 1 are player 0's left and right box and 3 and 4 are player 1's; 2 and 5 are
    // the main times, which time_block draws.
    set_placement(draw.record, stage_bar);
    ZELK_TRY(draw_signed_time(draw, hud_time(draw.record, 0), left_box, y0));
    ZELK_TRY(draw_signed_time(draw, hud_time(draw.record, 1), right_box, y0));
    ZELK_TRY(draw_signed_time(draw, hud_time(draw.record, 3), left_box, y1));
    ZELK_TRY(draw_signed_time(draw, hud_time(draw.record, 4), right_box, y1));
    restore_placement(draw.record);
    return ok();
}

// A player's time block: the place's digits when shown, the icon block, the time-block sprite and
// the main time.
struct Block {
    // The references point to constants that outlive the block; the block itself is built in the
    // call to time_block and lasts only for that call.
    const words::PlayerWords& player;
    // A sprite number: 0 for player 0 and 1 for player 1.
    std::uint32_t icon;
    std::int32_t digits_x, digits_y, icon_x, icon_y, sprite_x, sprite_y;
    const EightPlaces& time_x;
    std::int32_t time_y;
    // The index for hud_time: 2 for player 0's main time, 5 for player 1's.
    std::size_t time;
};
Status time_block(HudDraw& draw, const Block& b) {
    // Only the digits depend on place_shown; the rest of the block is drawn either way. The second
    // digit stands 44 to the right of the first, so 85 gives 129.
    if (draw.state.i32(b.player.place_shown) != 0)
        ZELK_TRY(draw_place_digits(draw, b.player, b.digits_x, b.digits_x + 44, b.digits_y));
    ZELK_TRY(draw_sprite(draw, b.icon, b.icon_x, b.icon_y));
    ZELK_TRY(draw_sprite(draw, 74, b.sprite_x, b.sprite_y));
    return draw_time(draw, hud_time(draw.record, b.time), b.time_x, b.time_y);
}

// The opening both shared-screen layouts take: the two players' map discs, the divider and the
// stage bar of both players at base y b.
struct Opening {
    const HudSource &disc0, &disc1;
    std::uint32_t divider_mode;
    std::int32_t x0, y0, x1, y1;
    std::int32_t bar_y;
};
// Returns with the placement of the divider or of the stage bar still set, so each layout sets or
// restores a placement straight after it. The discs come first, so that the divider and the later
// map cars lie over them.
Status open_shared(OverlayDraw& pass, const Opening& o) {
    HudDraw& d = pass.draw;
    race::HudRecord& r = d.record;
    if (flags_of(d, 0) & words::flag_map) {
        set_pen_alpha(r, 224);
        set_pen_kind(r, 198);
        ZELK_TRY(draw_source_disc(d, pass.sines, o.disc0));
    }
    if (flags_of(d, 1) & words::flag_map) {
        set_pen_kind(r, 199);
        ZELK_TRY(draw_source_disc(d, pass.sines, o.disc1));
    }
    ZELK_TRY(divider(d, o.divider_mode, o.x0, o.y0, o.x1, o.y1));
    if (flags_of(d, 0) & words::flag_stage_bar) {
        set_placement(r, stage_bar);
        // Player 0's flag alone decides on the bar, which is drawn once for both players.
        ZELK_TRY(draw_stage_bar(d, 2, o.bar_y));
    }
    return ok();
}

}  // namespace

Status draw_beside(OverlayDraw& pass) {
    HudDraw& d = pass.draw;
    race::HudRecord& r = d.record;
    set_placement_both(r, halves);
    const std::uint32_t f0 = flags_of(d, 0), f1 = flags_of(d, 1);
    const bool bar = bar_shown(d);
    // The pairs in the time blocks differ by 32, such as 36 and 4, which moves both players'
    // blocks down together when the bar is shown.
    const auto y = [bar](std::int32_t with, std::int32_t without) { return bar ? with : without; };

    ZELK_TRY(open_shared(pass, {sources::disc_left, sources::disc_right, beside_divider, 399, 0, 401, 600, 0}));
    // Takes over from the placement open_shared left. The restore after the icons is needed
    // because the gear and dial do not use the signs' placement.
    set_placement(r, beside_signs);
    set_pen(r, 220, white, 255);
    ZELK_TRY(draw_icons(d, beside_icons));
    restore_placement(r);
    if (f0 & words::flag_gear) {
        set_pen_kind(r, 193);
        ZELK_TRY(gear(d, player0, 7, 547, 13, 554));
    }
    if (f1 & words::flag_gear) ZELK_TRY(gear(d, player1, 408, 547, 414, 554));
    // dial_sprite runs as an argument, so it has set the pen kind by the time the sprite is drawn.
    // map_and_frame sets the HUD sheet again for itself.
    if (f0 & words::flag_gauge) ZELK_TRY(draw_scaled_sprite(d, dial_sprite(d, 0), 25, 478));
    if (f0 & words::flag_map) ZELK_TRY(map_and_frame(d, sources::disc_left, 0, 278, 478));
    if (f1 & words::flag_gauge) ZELK_TRY(draw_scaled_sprite(d, dial_sprite(d, 1), 426, 478));
    if (f1 & words::flag_map) ZELK_TRY(map_and_frame(d, sources::disc_right, 1, 679, 478));
    if (f0 & words::flag_stage_bar) {
        set_placement(r, bar_markers);
        ZELK_TRY(draw_pair_markers(d, 1, 14));
    }
    // Replaces the markers' placement when they were drawn, so that branch needs no restore of its
    // own.
    set_placement(r, beside_signs);
    set_pen_colour(r, white);
    // The shifts of -200 and 200 move the signs from the middle of the 800-wide reference to the
    // middle of each player's half.
    if (f0 & words::flag_signs) ZELK_TRY(draw_signs(d, {0, -200, 112, 32}));
    if (f1 & words::flag_signs) ZELK_TRY(draw_signs(d, {1, 200, 112, 32}));
    restore_placement(r);
    set_pen_kind(r, 193);
    if (f0 & words::flag_gauge) ZELK_TRY(draw_source_gauge(d, pass.sines, pass.curve, sources::gauge_left));
    if (f1 & words::flag_gauge) ZELK_TRY(draw_source_gauge(d, pass.sines, pass.curve, sources::gauge_right));
    if (f0 & words::flag_gear) ZELK_TRY(draw_readout(d, d.state.i32(player0.readout), {67, 87, 107}, 581));
    if (f1 & words::flag_gear) ZELK_TRY(draw_readout(d, d.state.i32(player1.readout), {468, 488, 508}, 581));
    // One test covers the four box times: they appear together or not at all.
    if ((f0 & words::flag_stage_bar) && d.state.i32(words::left_box_shown) != 0) ZELK_TRY(box_times(d, 2, 17));
    if (f0 & words::flag_time_block)
        ZELK_TRY(time_block(d, {player0, 0, 85, y(36, 4), 3, y(33, 1), 4, y(70, 38), main_time_left, y(81, 49), 2}));
    if (f1 & words::flag_time_block)
        ZELK_TRY(
            time_block(d, {player1, 1, 486, y(36, 4), 404, y(33, 1), 405, y(70, 38), main_time_right, y(81, 49), 5}));
    return ok();
}

Status draw_above(OverlayDraw& pass) {
    HudDraw& d = pass.draw;
    race::HudRecord& r = d.record;
    set_placement_both(r, normal);
    const std::uint32_t f0 = flags_of(d, 0), f1 = flags_of(d, 1);
    const bool bar = bar_shown(d);
    // Here the bar lies across the middle of the screen, so the upper player's lower pieces move
    // up by 16 when it is shown: the gear goes from 248 to 232 and the dial from 179 to 163.
    const auto y = [bar](std::int32_t with, std::int32_t without) { return bar ? with : without; };

    ZELK_TRY(open_shared(pass, {sources::disc_upper, sources::disc_lower, above_divider, 0, 299, 800, 301, 286}));
    restore_placement(r);
    set_pen(r, 220, white, 255);
    ZELK_TRY(draw_icons(d, above_icons));
    if (f0 & words::flag_gear) {
        set_pen_kind(r, 193);
        ZELK_TRY(gear(d, player0, 7, y(232, 248), 13, y(239, 255)));
    }
    if (f1 & words::flag_gear) ZELK_TRY(gear(d, player1, 7, 547, 13, 554));
    if (f0 & words::flag_gauge) ZELK_TRY(draw_scaled_sprite(d, dial_sprite(d, 0), 25, y(163, 179)));
    if (f0 & words::flag_map) ZELK_TRY(map_and_frame(d, sources::disc_upper, 0, 679, y(163, 179)));
    if (f1 & words::flag_gauge) ZELK_TRY(draw_scaled_sprite(d, dial_sprite(d, 1), 25, 478));
    if (f1 & words::flag_map) ZELK_TRY(map_and_frame(d, sources::disc_lower, 1, 679, 478));
    if (f0 & words::flag_stage_bar) {
        set_placement(r, bar_markers);
        // The bar's base is 286, so the marker rows 1 and 14 of draw_beside become 287 and 300.
        // The box times further down follow the same rule: 2 and 17 become 288 and 303.
        ZELK_TRY(draw_pair_markers(d, 287, 300));
        restore_placement(r);
    }
    set_pen_colour(r, white);
    if (f0 & words::flag_signs) ZELK_TRY(draw_signs(d, {0, 0, 8, 0}));
    if (f1 & words::flag_signs) ZELK_TRY(draw_signs(d, {1, 0, 323, 16}));
    set_pen_kind(r, 193);
    if (f0 & words::flag_gauge) ZELK_TRY(draw_source_gauge(d, pass.sines, pass.curve, sources::gauge_upper));
    if (f1 & words::flag_gauge) ZELK_TRY(draw_source_gauge(d, pass.sines, pass.curve, sources::gauge_lower));
    // The upper block has fixed places, because the bar is below it and not above.
    if (f0 & words::flag_time_block)
        ZELK_TRY(time_block(d, {player0, 0, 85, 4, 3, 1, 4, 38, main_time_left, 49, 2}));
    if (f1 & words::flag_time_block) {
        // The lower player's block starts just under the bar and moves down by 16 to clear it: the
        // digits go from 306 to 322.
        const std::int32_t dy = bar ? 16 : 0;
        ZELK_TRY(time_block(d, {player1, 1, 85, 306 + dy, 3, 303 + dy, 4, 340 + dy, main_time_left, 348 + dy, 5}));
    }
    if (f0 & words::flag_gear) ZELK_TRY(draw_readout(d, d.state.i32(player0.readout), {67, 87, 107}, y(263, 279)));
    if (f1 & words::flag_gear) ZELK_TRY(draw_readout(d, d.state.i32(player1.readout), {67, 87, 107}, 581));
    if (f0 & words::flag_stage_bar) ZELK_TRY(box_times(d, 288, 303));
    return ok();
}

}  // namespace zelk::hud
