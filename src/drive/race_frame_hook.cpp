/*
 * Installs the function that draws one race frame. On each call it builds a fresh drawing context
 * from the race's state and the lasting RaceFrame, adds the optional parts that are set, lends it
 * the texture record and runs the draw. What must survive between frames, such as the rate
 * measure, the view scenes and the textures, stays in RaceFrame.
 */
#include "drive/race_frame_hook.hpp"

#include <chrono>
#include <optional>
#include <utility>

#include "debug/dev_counters.hpp"
#include "drive/shown_cars.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/textures/frame_textures.hpp"
#include "hud/views/view_scene_hook.hpp"
#include "physics/sound_feed.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "drive/credits_words.hpp"
#include "drive/race_net.hpp"

namespace zelk::drive {
namespace {

// The monotonic clock in nanoseconds.
std::optional<std::uint64_t> monotonic_nanoseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Whether a replay is being played back (the replay mode word is not 0).
bool replay_playing(Session& session) {
    return session.replay_mode.read()->u32(sections::replay_mode::mode) != 0;
}

// The car a view's handle names; car 0 for a handle that names none.
std::uint32_t view_car_number(std::uint32_t handle) {
    // The car number is combined with the base by exclusive or, so applying the base again
    // recovers it. A foreign handle comes out at or above the car count and falls back to car 0.
    const std::uint32_t car = handle ^ race::blocks_store::car_handle_base;
    return car < blocks::car_count ? car : 0;
}

}  // namespace

void use_race_frame(RaceHooks& hooks, RaceFrame& frame) {
    // The frame is captured by reference, so the hook works on the caller's own record on every
    // call.
    hooks.draw_race_frame = [&frame](RaceContext& context) {
        frame.record.screen = {context.race.screen_width, context.race.screen_height, 0};
        race::FrameContext drawing(*frame.owner, frame.record);
        // The blend records travel with the lock that guards them.
        drawing.blend_records.emplace(race::blend::BlendRecords{context.draws.lock, context.draws.records});
        drawing.blend_fraction = &context.race.step_blend;
        drawing.frame_blend = frame.smooth;
        drawing.settings = frame.settings;
        drawing.pool = frame.pool;
        drawing.cheat_bits = context.cheat_bits;
        if (context.replay_cell != nullptr)
            drawing.draw_info = &race::viewer_screen_store::screen_record(*context.replay_cell);
        // The rate changes only on frames where a measurement completes; between them the last
        // value stays in place.
        if (race::measure_frame_rate(frame.frame_rate, monotonic_nanoseconds, frame.frame_rate_record).measured) {
            // The measured rate is what the frame step shows and the developer window reads.
            context.race.frame_rate = frame.frame_rate_record.rate;
            // Relaxed order is enough for a single number that no other data depends on.
            debug::race_frame_rate().store(frame.frame_rate_record.rate, std::memory_order_relaxed);
        }
        // Set after the general settings are assigned above, which would otherwise overwrite it.
        drawing.settings.split_layout = race::owner_shared::split_choice(context.session);
        drawing.mirror.credits_race = in_credits_race(context.session) ? 1 : 0;
        // The viewed-cars table the lamps' sounds are listed by is the race's shown cars.
        for (std::size_t car = 0; car < blocks::car_count; ++car)
            drawing.after_words.viewed_cars[car] = context.race.shown_cars[car].shown;
        // The replay's flagged shown cars, taken under the car list's lock for the frame.
        std::vector<std::uint32_t> flagged;
        // Tells a list that exists but has nothing flagged from no list at all; only the first
        // sets the replay's flagged span.
        bool listed = false;
        if (context.race.car_list_used == 1) {
            // Held just while the indices are copied out, so the drawing runs without this lock.
            PoisonGuard hold(context.race.car_list_lock);
            if (context.race.car_list) {
                flagged = shown_cars::flagged_entries_indices(*context.race.car_list);
                listed = true;
            }
        }
        drawing.replay.shows_views = replay_playing(context.session) && context.race.show_listed_cars == 1;
        // The span points into the local vector, which lives until the hook returns and so
        // outlasts the draw.
        if (listed) drawing.replay.flagged = std::span<const std::uint32_t>(flagged);
        // Deferred as a step: the shown cars are worked out when the draw calls it, not while the
        // context is being filled.
        drawing.steps.shown_cars = [&context](Session&, race::FrameContext&) { return shown_cars::shown_cars(context); };
        drawing.car_sounds = frame.car_sounds;
        drawing.steps.share_view_cars = frame.share_view_cars;
        drawing.steps.car_parts = frame.car_parts;
        // The view words are filled again on each frame, as they copy race values such as the time
        // and the viewed cars.
        if (frame.scenes) {
            race::frame_draw::RaceViewWords& words = frame.view_words;
            namespace shared = race::owner_shared;
            Session& session = context.session;
            words.race_cars = shared::car_count(session);
            words.player_count = shared::player_count(session);
            words.player_cars = {view_car_number(shared::view_car_1(session)), view_car_number(shared::view_car_2(session))};
            words.game_mode = race::frame_draw::views_game_mode(shared::game_mode(session), networked(context.net));
            words.race_record = race::frame_draw::race_record_words(session);
            words.race_time = context.race.race_time;
            // Without a sound feed the stage sounds are null and the scale is 0, so the scenes can
            // still be drawn.
            words.stage_sounds = context.sound_feed != nullptr ? &context.sound_feed->sounds.stage : nullptr;
            words.sound_scale = context.sound_feed != nullptr ? context.sound_feed->position_scale : 0.0f;
            race::use_view_scene(drawing, *frame.scenes, words);
        }
        // The texture record goes back to the race however the frame ends.
        std::swap(drawing.textures, frame.textures);
        // Declared after the context, so it is destroyed first and swaps the textures back while
        // both records still exist, on an error return or an exception as well.
        struct TexturesBack {
            race::FrameTextures& kept;
            race::FrameTextures& lent;
            ~TexturesBack() { std::swap(kept, lent); }
        } back{frame.textures, drawing.textures};
        // The draw's status goes straight back to the race loop, after the textures have been
        // returned.
        return race::draw_race_frame(context.session, drawing);
    };
}

}  // namespace zelk::drive
