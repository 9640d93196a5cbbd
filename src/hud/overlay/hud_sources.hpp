// The HUD sources of the map discs and dial gauges: where a source reads its values in the current
// view's HUD values and which run of the HUD record holds its place and scale. A disc source sets
// the HUD record's map fields (position, rotation, radius, scale, centre) that the disc and the map
// cars read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hud/overlay/hud_parts.hpp"
#include "hud/elements/pen.hpp"
#include "zelk/base/math/engine_tables.hpp"

namespace zelk::hud {

struct HudSource {
    std::size_t values;  // in the HUD values: a disc's map position (8 bytes) and heading, a gauge's value
    std::size_t run;     // in the HUD record
    std::uint32_t run_words;
    bool other_y;  // the run's last word is the y to take when the view shows no stage bar
};

namespace sources {
extern const HudSource disc_view, disc_left, disc_right, disc_upper, disc_lower;
extern const HudSource gauge_view, gauge_left, gauge_right, gauge_upper, gauge_lower;
}  // namespace sources

// The disc source's map fields into the HUD record.
void prepare_map(HudDraw& draw, const HudSource& source);

// The round map of the source with the pen's alpha and texture kind.
Status draw_source_disc(HudDraw& draw, engine_tables::Payload sines, const HudSource& source);
// The gauge's needle of the source.
Status draw_source_gauge(HudDraw& draw, engine_tables::Payload sines, const GaugeFields& curve, const HudSource& source);
// The map cars of the row, scaled, on the source's map.
Status draw_source_map_cars(HudDraw& draw, const HudSource& source, std::uint32_t row);

}  // namespace zelk::hud
