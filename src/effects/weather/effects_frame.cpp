/*
 * Runs the effects of one view in sequence on a single recorder, whose states carry over from one
 * pass to the next. The mask and the clock are brought up to date first, because the rain, the
 * snow and the passes work from them.
 */
#include "effects/weather/effects_frame.hpp"

#include "draw_calls/states/records.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/init_marks.hpp"
#include "effects/weather/effects_clock.hpp"
#include "effects/weather/rain.hpp"
#include "effects/weather/snow.hpp"
#include "effects/weather/weather_box.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/object_tables.hpp"

namespace zelk::effects {
namespace {

namespace st = draw_calls::state;
namespace ms = marks_settings;

// An unset pass counts as success, so a caller may leave one out.
Status run_pass(const std::function<Status()>& pass) {
    return pass ? pass() : ok();
}

// The settings present after the set-up: the record's mask number and view part.
Result<std::pair<std::uint32_t, std::uint32_t>> frame_settings(marks::MarksBlock& block) {
    InlineSection<Image<marks_settings::size>>* settings = nullptr;
    {
        const auto handover = block.handover.read();
        if (handover->handed != 1 || handover->settings == nullptr)
            return Error::bad_input(std::string(no_marks_settings));
        // The pointer is copied out so that the handover hold ends before the settings are read.
        settings = handover->settings;
    }
    const auto record = settings->read();
    return std::pair{record->u32(ms::mask_number), record->u32(ms::view_part)};
}

}  // namespace

Status run_effects_frame(Session& session, const EffectsView& view, const ParticlePasses& passes) {
    marks::MarksBlock& block = session.marks;
    const auto [mask_number, view_part] = ZELK_TRY(frame_settings(block));
    ZELK_TRY(swap_mask(block, view.mask, mask_number));
    ZELK_TRY(setup::frame_clock(block, view.game_clock));
    const std::optional<std::int32_t> frame_stamp = profile_stamp(view.timer);
    draw_calls::DrawRecorder& r = view.recorder;
    namespace states = draw_calls::states;
    set_see_through_states(r);
    states::set_state(r, 1, st::addressing);
    // Parts 0 to 4 pass. The check follows the mask swap and the clock, so a refused part has
    // already advanced both.
    if (view_part > 4) return Error::bad_input(std::string(rain_view_past));
    ZELK_TRY(run_rain(block, view));
    ZELK_TRY(run_snow(block, view));
    profile_share(block, 0, profile_stamp(view.timer), view.timer);
    ZELK_TRY(run_pass(passes.cars_particles));
    const std::optional<std::int32_t> ribbons_stamp = profile_stamp(view.timer);
    ZELK_TRY(run_pass(passes.ribbons));
    profile_share(block, 1, ribbons_stamp, view.timer);
    states::set_state(r, 2, st::destination_blend);
    ZELK_TRY(run_pass(passes.lens_flare));
    states::set_state(r, 1, st::addressing);
    ZELK_TRY(run_pass(passes.mark_slots));
    ZELK_TRY(run_pass(passes.particles));
    // Measured from the stamp taken right after the clock, so this share also contains the
    // ribbons' time in slot 1.
    profile_share(block, 2, frame_stamp, view.timer);
    ZELK_TRY(session::stage_record(session));
    // The rain turns depth testing off, and the snow returns before turning it on when there are
    // no flakes, so it is set here whatever ran.
    states::set_depth(r, 1);
    states::set_depth_writes(r);
    return ok();
}

}  // namespace zelk::effects
