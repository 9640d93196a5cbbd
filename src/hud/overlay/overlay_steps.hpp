// What the overlay pass's layouts share: the records a layout draws with and the small steps
// every layout takes (the pen, the times, the flags of a player).
#pragma once

#include <cstdint>

#include "hud/overlay/hud_sources.hpp"
#include "hud/elements/hud_words.hpp"
#include "hud/elements/pen.hpp"
#include "zelk/base/math/engine_tables.hpp"

namespace zelk::hud {

struct OverlayDraw {
    HudDraw& draw;
    engine_tables::Payload sines;
    const GaugeFields& curve;
};

inline void set_pen(race::HudRecord& record, std::int32_t kind, std::int32_t colour, std::int32_t alpha) {
    set_pen_kind(record, kind);
    set_pen_colour(record, colour);
    set_pen_alpha(record, alpha);
}

// The six times of the HUD record (player 0's left box, right box and main time, then player 1's)
// from the HUD values, in hundredths of a second.
void refresh_times(HudDraw& draw);
std::int32_t hud_time(const race::HudRecord& record, std::size_t k);

inline std::uint32_t flags_of(const HudDraw& draw, std::size_t player) {
    return draw.state.u32(words::overlay_flags + 4 * player);
}
inline bool bar_shown(const HudDraw& draw) {
    return draw.state.u32(words::stage_bar_shown) != 0;
}

// The two digits of the place (its number modulo 100) in the large set.
Status draw_place_digits(HudDraw& draw, const words::PlayerWords& player, std::int32_t x0, std::int32_t x1,
                         std::int32_t y);

// The dial sprite by the gauge variant: 94 on the HUD sheet, or 96 on kind 194.
std::uint32_t dial_sprite(HudDraw& draw, std::size_t player);

// The HUD of players beside each other and of players one above the other.
Status draw_beside(OverlayDraw& pass);
Status draw_above(OverlayDraw& pass);

}  // namespace zelk::hud
