/*
 * Builds a local recorder and an identity-camera view from the marks' screen record, binds the
 * five particle passes to them as closures, and hands view and passes to run_effects_frame. The
 * car pass works from a frame of its own, the ribbons from `ring`, and the other three from a view
 * derived from that ring. View, cars and ring refer to the one fan_vertices count. The closures
 * capture locals by reference, so they must not outlive this call.
 */
#include "effects/weather/start_up_frame.hpp"

#include <memory>

#include "draw_calls/states/records.hpp"
#include "draw_calls/texture_store/marks_textures.hpp"
#include "effects/flares/bursts.hpp"
#include "effects/flares/lens_flare.hpp"
#include "effects/flares/mark_slots.hpp"
#include "effects/particles/car_pass.hpp"
#include "effects/particles/ribbons.hpp"
#include "effects/weather/effects_frame.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

Status start_up_frame(Session& session, gfx::GfxOwner& store, scene::TextureSlots& slots, std::int32_t game_clock,
                      const AngleService& angle, sound::StageSounds& stage_sounds) {
    const auto recorder = std::make_unique<draw_calls::DrawRecorder>();
    std::uint32_t fan_vertices = 4;
    const std::array<float, 4> halves = session.marks.screen.read()->halves;
    x87::Matrix4 identity;
    for (int k = 0; k < 4; ++k) identity.at(k, k) = 1.0f;
    EffectsView view{*recorder, fan_vertices};
    // Each half is turned into an integer before it is doubled, so both far edges come out even:
    // halves of 320 and 240 give {0, 0, 640, 480}.
    view.rect = {0, 0, 2 * x87::f64_to_i32(halves[0]), 2 * x87::f64_to_i32(halves[2])};
    view.focal = halves[0];
    view.centre_x = halves[0];
    view.centre_y = halves[2];
    view.far_value = session.marks.screen.read()->far_value;
    view.view_matrix = view.placement = identity;
    view.game_clock = game_clock;
    view.mask = {&store, draw_calls::texture_store::marks_textures_of(slots)};
    view.timer = live_shape_timer();
    session::BorrowFlag fog_borrow = 0;
    // The ring takes its fog as a borrow flag, levels and a length; here that is a local table of
    // one level, 0.
    const std::array<std::uint8_t, 1> fog_levels{};
    const std::uint32_t fog_length = 1;
    CarPassFrame cars{*recorder, identity, session.course.info, 0, view.focal, fan_vertices, angle, view.timer};
    cars.texture = {view.texture_switch, static_cast<std::int32_t>(view.mask.textures.mask)};
    const RingDraw ring{*recorder, identity, {fog_borrow, fog_levels, fog_length}, view.centre_x, view.centre_y, view.focal,
                        fan_vertices, engine_tables::Place::live(session.engine_tables), view.rect, cars.texture};
    // The last passes' view is made from the ring, so it must follow the ring's set-up.
    const EffectsPassView last = last_passes_view(ring, view, stage_sounds);
    const ParticlePasses passes{
        [&] { return cars_particles(session, cars); },
        [&] { return run_ribbons(session, ring); },
        [&] { return draw_lens_flare(session, last); },
        [&] { return draw_mark_slots(session, last); },
        [&] { return run_particles(session, last); },
    };
    return run_effects_frame(session, view, passes);
}

}  // namespace zelk::effects
