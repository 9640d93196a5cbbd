// The centre icons (the start countdown), the signs, the gear sprite and the scaled sprite of the
// shared-screen layouts.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hud/elements/pen.hpp"

namespace zelk::hud {

struct IconEntry {
    std::uint32_t record = 0;  // icon record 0 or 1
    std::int32_t x = 0, y = 0;
};
struct IconList {
    std::span<const IconEntry> entries;
    std::uint32_t scale_index = 0;  // into the HUD record's three icon scales
};
extern const IconList one_view_icons, beside_icons, above_icons;

struct SignPlacement {
    std::uint32_t row = 0;  // sign record 0 or 1
    std::int32_t dx = 0, y = 0, drop = 0;
};

// Each entry's icon, when enabled, as a square of its size times the list's scale, centred on the
// reference's middle; every entry after the first takes the next texture kind.
Status draw_icons(HudDraw& draw, const IconList& list);

// The sprite of a gear (reverse, neutral, 1..7); a gear outside -1..7 is drawn as the nearest and
// logged the first time.
std::uint32_t gear_sprite(race::HudRecord& record, std::int32_t gear);

// A sprite at (x, y) at 192 / the sheet scale of its size.
Status draw_scaled_sprite(HudDraw& draw, std::uint32_t index, std::int32_t x, std::int32_t y);

// Up to four signs side by side in 64-unit cells, each centred by its sign width; the row moves
// up by its drop when the view shows no stage bar.
Status draw_signs(HudDraw& draw, const SignPlacement& placement);

}  // namespace zelk::hud
