/*
 * Draws the stage bar as a frame, then one outlined and filled band per part, and places markers
 * along it. All of it is solid quads whose colour, alpha and texel come from the pen, so alpha is
 * switched between the outline and fill passes. The running part ends are kept in the HUD record,
 * and each part starts where the one before it stored its end.
 */
#include "hud/elements/stage_bar.hpp"

#include <string>

#include "hud/elements/hud_words.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;
namespace sb = race::stage_bar;

constexpr std::int32_t frame_colour = 0x212463;
// A code is a byte offset into the colour table, not an index, so 12 reaches the last of four
// 4-byte colours.
constexpr std::int32_t code_room = 12;
constexpr std::int32_t outline_alpha = 224, fill_alpha = 120;
// The whole stage spans 553 units, so the last part's fill ends at 553 + 134 = 687, where the
// right frame block begins.
constexpr double bar_units = 553;

Error stage_bar_bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

std::int32_t code_of(const race::StageBar& bar, std::size_t list, std::uint32_t part) {
    return bar.i32((list == 0 ? sb::states_a : sb::states_b) + 4 * part);
}

Status quad(HudDraw& draw, std::int32_t colour, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    set_pen_colour(draw.record, colour);
    return add_pen_quad(draw, x0, y0, x1, y1);
}

struct Band {
    std::int32_t y, h;
    std::int32_t code;
};

}  // namespace

// With a start of 100 and a length of 500, a distance of 250 out of 1000 gives 225. The distance
// is not held to the total, so a larger one lands past the bar's end.
std::int32_t bar_place(const race::HudRecord& record, float distance, float total) {
    const float start = record.f32(hr::bar_start), length = record.f32(hr::bar_length);
    return round_even(static_cast<double>(start) + static_cast<double>(length) * (static_cast<double>(distance) / total));
}

Status draw_stage_bar(HudDraw& draw, std::uint32_t kind, std::int32_t b) {
    const race::StageBar& bar = draw.bar;
    const std::uint32_t n = bar.u32(sb::part_count);
    const std::size_t lists = kind == 2 ? 2 : 1;
    if (n > sb::most_parts) return stage_bar_bad(bar_too_long);
    // Every code is checked before the first quad, so a bad list leaves nothing half drawn. The
    // unsigned cast makes negative codes fail as well.
    for (std::size_t list = 0; list < lists; ++list)
        for (std::uint32_t i = 0; i < n; ++i)
            if (static_cast<std::uint32_t>(code_of(bar, list, i)) > code_room) return stage_bar_bad(bar_colour_past);

    set_pen_alpha(draw.record, outline_alpha);
    set_solid_texel(draw.record);
    // Two players get three rails with gaps at b + 2 and b + 16 for the bands; one player gets two
    // rails and a single gap at b + 3.
    if (kind == 2) {
        ZELK_TRY(quad(draw, frame_colour, 0, b, 137, b + 30));
        ZELK_TRY(quad(draw, frame_colour, 687, b, 800, b + 30));
        ZELK_TRY(quad(draw, frame_colour, 137, b, 687, b + 2));
        ZELK_TRY(quad(draw, frame_colour, 137, b + 14, 687, b + 16));
        ZELK_TRY(quad(draw, frame_colour, 137, b + 28, 687, b + 30));
        ZELK_TRY(quad(draw, black, 0, b - 1, 800, b));
        ZELK_TRY(quad(draw, black, 0, b + 30, 800, b + 31));
    } else {
        ZELK_TRY(quad(draw, frame_colour, 0, b, 137, b + 32));
        ZELK_TRY(quad(draw, frame_colour, 687, b, 800, b + 32));
        ZELK_TRY(quad(draw, frame_colour, 137, b, 687, b + 3));
        ZELK_TRY(quad(draw, frame_colour, 137, b + 29, 687, b + 32));
        ZELK_TRY(quad(draw, black, 0, b + 31, 800, b + 32));
    }
    // With no parts only the frame is drawn, and the division by the total is not reached.
    if (n == 0) return ok();

    const float total = bar.f32(sb::total);
    draw.record.set_f32(hr::bar_previous_end, 0.0f);
    draw.record.set_f32(hr::bar_previous_end + 4, 0.0f);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float sum = draw.record.f32(hr::bar_previous_end + 4) + bar.f32(sb::lengths + 4 * i);
        draw.record.set_f32(hr::bar_previous_end + 4, sum);
        // The last part ends at the stored total instead of the sum, so rounding in the additions
        // cannot leave the bar short or long.
        const float end = i + 1 == n ? total : sum;
        const std::int32_t xs = round_even(static_cast<double>(draw.record.f32(hr::bar_previous_end)) * bar_units / total);
        // With a total of 1000 and a first part of 250, xe is 138: the fill covers 138 to 272, its
        // right edge 272 to 273 and the divider 273 to 275. The next part has xs 138, so its
        // outline starts at 275 with no gap.
        const std::int32_t xe = round_even(static_cast<double>(end) * bar_units / total);
        Band bands[2]{};
        std::size_t count = 1;
        if (kind == 2) {
            bands[0] = {b + 2, 11, code_of(bar, 0, i)};
            bands[1] = {b + 16, 11, code_of(bar, 1, i)};
            count = 2;
        } else {
            bands[0] = {b + 3, 25, code_of(bar, 0, i)};
        }
        set_pen_alpha(draw.record, outline_alpha);
        // Four one-unit strips make the outline, leaving the inside free because the fill has a
        // lower alpha and would look darker over black.
        for (std::size_t k = 0; k < count; ++k) {
            const auto [y, h, code] = bands[k];
            ZELK_TRY(quad(draw, black, xs + 137, y, xe + 134, y + 1));
            ZELK_TRY(quad(draw, black, xe + 134, y, xe + 135, y + h));
            ZELK_TRY(quad(draw, black, xs + 137, y + 1, xs + 138, y + 1 + h));
            ZELK_TRY(quad(draw, black, xs + 138, y + h, xe + 135, y + 1 + h));
        }
        set_pen_alpha(draw.record, fill_alpha);
        for (std::size_t k = 0; k < count; ++k) {
            const auto [y, h, code] = bands[k];
            if (static_cast<std::uint32_t>(code) > code_room) return stage_bar_bad(bar_colour_past_four);
            const std::int32_t colour = draw.record.i32(hr::stage_bar_colours + static_cast<std::size_t>(code));
            ZELK_TRY(quad(draw, colour, xs + 138, y + 1, xe + 134, y + h));
        }
        // The last part needs no divider, as the frame's right block follows it.
        if (i + 1 != n) {
            set_pen_alpha(draw.record, outline_alpha);
            for (std::size_t k = 0; k < count; ++k)
                ZELK_TRY(quad(draw, frame_colour, xe + 135, bands[k].y, xe + 137, bands[k].y + bands[k].h + 1));
        }
        draw.record.set_f32(hr::bar_previous_end, end);
    }
    return ok();
}

Status draw_pair_markers(HudDraw& draw, std::int32_t y0, std::int32_t y1) {
    const hr::SpriteRect marker = sprite_rect(draw.record, 92);
    const double scale = draw.record.f32(hr::texel_divisors);
    // Width and height use different factors: at a divisor of 256 a 16 by 16 marker becomes 8 by
    // 16, since 7.5 rounds to the even 8.
    const std::int32_t w = round_even(marker.w * (120.0 / scale)), h = round_even(marker.h * (256.0 / scale));
    const float total = draw.bar.f32(sb::total);
    for (std::size_t i = 0; i < 2; ++i) {
        set_pen_colour(draw.record, draw.record.i32(hr::car_colours + 4 * i));
        // The second player's distance lies 4 bytes after the first's.
        const std::int32_t x = bar_place(draw.record, draw.state.f32(words::own_distance + 4 * i), total);
        const std::int32_t y = i == 0 ? y0 : y1;
        ZELK_TRY(draw_sprite_sized(draw, marker, x, y, w, h));
    }
    return ok();
}

}  // namespace zelk::hud
