/*
 * Places and draws three bands of a player's name plate, then the two corner bands when their
 * conditions hold. place_strip_rect turns a reference rectangle into a screen rectangle, and
 * place_in_table keeps it in words 0 to 3 of the shared table. draw_view_strip is passed only x
 * and w and takes y and h from that table, so a rectangle must be placed before its strip is
 * drawn.
 */
#include "hud/strips/view_strips.hpp"

#include "hud/elements/hud_words.hpp"

namespace zelk::hud {
namespace {

bool one_view(const StripContext& c) {
    return c.views == 1 || ((c.views == 0 || c.views == 2) && c.two_view_layout == 0);
}

// Places the reference rectangle and keeps the placed one in the table's words 0..3.
StripRect place_in_table(StripContext& c, const StripRect& reference, bool beside, std::uint32_t k, bool single) {
    const StripRect placed = place_strip_rect(reference, c.screen_width, c.screen_height, beside, k, single).rect;
    ViewStripTable& table = c.records.table;
    table[0] = static_cast<std::int32_t>(placed.y);
    table[1] = static_cast<std::int32_t>(placed.h);
    table[2] = static_cast<std::int32_t>(placed.x);
    table[3] = static_cast<std::int32_t>(placed.w);
    return placed;
}

}  // namespace

Status draw_view_strips(StripContext& c, std::uint32_t row) {
    // Row 5 is the last that fits: it reads word 9 or 15, and word 21, the table's last.
    if (row >= strip_rows) return Error::bad_input(std::string(view_past_tables));
    bool beside = false, single = false;
    if (c.views == 1) {
        single = true;
    } else if (c.views == 0 || c.views == 2) {
        beside = c.two_view_layout == 1;
        single = c.two_view_layout == 0;
    }
    const ViewStripTable& table = c.records.table;
    const auto word = [&](std::uint32_t at) { return static_cast<std::uint32_t>(table[at]); };
    const StripRect reference{c.stage_bar_shown ? word(4 + row) : word(10 + row), 25, word(16 + row), 120};
    const StripRect placed = place_in_table(c, reference, beside, c.hud_box, single);
    const auto x = static_cast<std::int32_t>(placed.x), w = static_cast<std::int32_t>(placed.w);
    // Band k starts k * w pixels further right and 50k texel rows further down, so the three bands
    // cover rows 0 to 149.
    for (std::int32_t band = 0; band < 3; ++band)
        ZELK_TRY(draw_view_strip(c, x + band * w, w, band * 50 * texel_one, false));
    return draw_corner_strips(c);
}

Status draw_corner_strips(StripContext& c) {
    if (!c.pair_texts || (c.overlay_flags & words::flag_stage_bar) == 0 || !one_view(c)) return ok();
    // The corner bands go on where the player's bands end: strip 0 starts at texel row 150, strip
    // 1 at 200.
    for (std::int32_t i = 0; i < 2; ++i) {
        const StripRect placed = place_in_table(c, corner_strips[i], false, 0, true);
        ZELK_TRY(draw_view_strip(c, static_cast<std::int32_t>(placed.x), static_cast<std::int32_t>(placed.w),
                                 (150 + 50 * i) * texel_one, true));
    }
    return ok();
}

}  // namespace zelk::hud
