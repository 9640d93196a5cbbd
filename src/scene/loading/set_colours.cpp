/*
 * Turns colours kept as three consecutive 32-bit channels in the course's variables into packed
 * ramp words in the scene. set_colours reads the settings byte on entry, picks the plain or the
 * coloured fill, and has fill_ramp write each 256-entry stretch. set_render3d_colours passes the
 * same work as a callback to the session's colour build.
 */
#include "scene/loading/set_colours.hpp"

#include <array>
#include <algorithm>
#include <cstdint>
#include <span>

#include "owners/owners.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::scene {
namespace {

namespace rs = race::settings_cell;
namespace prefs = race::prefs;

using Colour = std::array<std::int32_t, 3>;

template <typename Vars>
Colour colour_at(const Vars& vars, std::size_t at) {
    return {vars.i32(at), vars.i32(at + 4), vars.i32(at + 8)};
}

// Entry i of a ramp from one colour to another, each channel moved by the share i / 255 of the
// way, the quotient truncated.
void fill_ramp(std::span<std::uint32_t> ramp, const Colour& from, const Colour& to) {
    for (std::int32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = 0xFF000000u;
        for (std::size_t c = 0; c < 3; ++c) {
            // Multiplying before dividing keeps the fraction: from 0 to 200, entry 128 is 25600 /
            // 255 = 100, and entry 255 lands exactly on the target. A falling channel truncates
            // toward its start.
            const std::int32_t channel = from[c] + (to[c] - from[c]) * i / 255;
            // Channels 0, 1 and 2 land at bits 16, 8 and 0; the mask stops a value outside 0 to
            // 255 from spilling into its neighbours or the alpha.
            entry |= (static_cast<std::uint32_t>(channel) & 0xFF) << (16 - 8 * c);
        }
        ramp[static_cast<std::size_t>(i)] = entry;
    }
}

}  // namespace

void set_colours(Session& session, SceneOwner& scene) {
    const bool ramps_on = race::owner_shared::settings::read(session)->u8(rs::colour_ramps_on) != 0;
    auto vars = session::read(session.scene_vars);
    std::span<std::uint32_t> ramps(scene.colour_ramps);
    constexpr Colour black{0, 0, 0};
    if (!ramps_on && vars->u32(prefs::lit_b) == 0) {
        fill_ramp(ramps.subspan(0, 256), black, {255, 255, 255});
        std::fill(ramps.begin() + 256, ramps.end(), 0xFF000000u);
        return;
    }
    fill_ramp(ramps.subspan(0, 256), colour_at(*vars.operator->(), prefs::dark_colour), colour_at(*vars.operator->(), prefs::lit_colour));
    const std::size_t lamps[] = {prefs::lamp_table_a, prefs::lamp_table_b, prefs::car_light_table};
    for (std::size_t r = 0; r < 3; ++r) fill_ramp(ramps.subspan(256 * (r + 1), 256), black, colour_at(*vars.operator->(), lamps[r]));
}

void set_render3d_colours(Session& session, SceneOwner& scene) {
    session::build_scene_colours(session.view_block, session.race.settings, [&] { set_colours(session, scene); });
}

}  // namespace zelk::scene
