// The frame owner's HUD records: the HUD record (batch, pen, placement modes and the HUD's fixed
// layout values), the polygon cell and vertex scratch every HUD polygon passes through, the
// texture kinds' first slots, the course map picture of a three-player screen's free quarter and
// the view strips' records.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "hud/batch/batch.hpp"
#include "hud/shapes/hud_shapes.hpp"
#include "hud/strips/view_strip.hpp"
#include "hud/tyre/dial_record.hpp"
#include "zelk/base/memory/hud_record.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::hud {

// The overview map's picture: optional colours, 128 a row, read under its lock.
inline constexpr std::size_t map_picture_row = 128;
struct MapPicture {
    std::mutex lock;
    std::vector<std::optional<std::uint32_t>> cells;
};

struct HudParts {
    InlineSection<race::HudRecord> record{race::initial_hud_record()};
    InlineSection<PolygonCell> polygon;
    InlineSection<VertexScratch> scratch;
    // The first texture-pool slot of each texture kind; empty: the recorder's texture is left.
    std::vector<std::int32_t> kind_first_slots;
    MapPicture map_picture;
    // The countdown pieces the panel changed this frame (first and second view): their icon
    // textures are reloaded in the next frame.
    std::array<std::uint8_t, 2> countdown_changed{};
    // The dial gauge's curve (offsets, knee, divisors, maxima, mode, minimum and factors) that turns
    // the revs into the needle's angle. Nothing in the game's data fills it (the HUD record's table
    // gives the gauges' places and scales, not their curves): the rev dial's own curve.
    GaugeFields gauge_curve = rev_dial_curve();
    StripRecords strips;
    // The tyre-change dial's record, which the tyre-change screen fills and the frame's dial reads.
    InlineSection<race::DialRecord> dial;
};

}  // namespace zelk::hud
