// The race loop's frame step with the race frame hooked in: the frame reads the cars through
// their snapshots (the views' overlay flags come from the cars' option bits), takes the due
// steps' blend fraction for one frame, leaves every car as the fixed steps left it, and a refusal
// of the frame ends the frame step with it.
#include "drive/race_frame_hook.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "drive/frame_step.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "race_fixture.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::drive {
namespace {

struct HookedRace : test::RaceFixture {
    test::DrawScene scene{800, 600};
    RaceFrame frame;
    HookedRace() : test::RaceFixture(2) {
        frame.owner = race::new_frame_owner(scene.recorders.get());
        use_race_frame(hooks, frame);
        auto view = session().race.view.write();
        view->set_u32(race::view_cell::views, 1);
        view->set_u32(race::view_cell::view1_on, 1);
        view->set_u32(race::view_cell::view2_on, 1);
        view->set_u32(race::view_cell::view1_car, race::blocks_store::car_handle(0));
        view->set_u32(race::view_cell::view2_car, race::blocks_store::car_handle(1));
    }
    std::vector<std::uint8_t> cars() {
        const auto all = race::blocks_store::car_blocks_ref(session())->all();
        return {all.begin(), all.end()};
    }
};

TEST(RaceFrameHook, TheFrameStepDrawsTheRaceFrameOverTheCarsSnapshots) {
    HookedRace r;
    // No car counted in the race: the frame's skid step, which writes the cars' skid words, lays
    // nothing, and what is left to see is the snapshots' blend.
    race::owner_shared::car_count.set(r.session(), 0);
    r.set_car_i32(0, 440, 0x40);  // car 0's option bits: the stage bar
    r.race.step_blend = 0.5f;
    const auto before = r.cars();
    ASSERT_TRUE(frame_step(r.context, no_overlay).ok());
    {
        auto hud = r.session().frame.hud_state.read();
        EXPECT_EQ(hud->u32(race::hud_state::view_option_bits), 0x40u);
        EXPECT_EQ(hud->u32(race::hud_state::stage_bar), 0x40u);
    }
    EXPECT_EQ(r.race.step_blend, 1.0f) << "the fraction serves one frame";
    EXPECT_TRUE(r.cars() == before) << "every car as the fixed steps left it";
}

TEST(RaceFrameHook, TheFrameSoundsTheCarsWhenItHasCarSounds) {
    HookedRace r;
    auto shared = std::make_unique<audio::AudioShared>();
    auto sounds = test::eight_car_sounds();
    sounds->owner_built = 1;
    sounds->sound_stamp = 1000;
    sounds->last_car_sounds = 0;
    sounds->race_clock.time = 0;
    std::uint32_t random = 0;
    float scratch = 0;
    sound::SoundStep step{*sounds, *shared, random, scratch};
    sound::CarSoundsContext car_sounds{.step = step};
    std::atomic<std::uint32_t> closing{0};
    car_sounds.session = &r.session();
    car_sounds.game_clock = [] { return 1000u; };
    car_sounds.closing = &closing;
    car_sounds.measure_gap = [] {};
    ASSERT_TRUE(frame_step(r.context, no_overlay).ok());
    EXPECT_TRUE(test::sent_forms(*shared).empty()) << "no car sounds given: a silent frame";
    r.frame.car_sounds = &car_sounds;
    ASSERT_TRUE(frame_step(r.context, no_overlay).ok());
    EXPECT_FALSE(test::sent_forms(*shared).empty());
    EXPECT_EQ(car_sounds.recorder, r.frame.owner->scratch[0].recorder) << "into the frame's noted drawing";
    EXPECT_FALSE(car_sounds.step.replay_hold);
    // The replay viewer's hold of the view record holds the engines' revs in the sound step.
    for (const std::uint32_t hold : {1u, 0u}) {
        r.session().race.view.write()->set_u32(race::view_cell::viewer_hold, hold);
        ASSERT_TRUE(frame_step(r.context, no_overlay).ok());
        EXPECT_EQ(car_sounds.step.replay_hold, hold == 1);
    }
}

TEST(RaceFrameHook, ARefusalOfTheFrameEndsTheFrameStep) {
    HookedRace r;
    r.session().race.view.write()->set_u32(race::view_cell::view2_car, 0);
    const Status status = frame_step(r.context, no_overlay);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, race::null_view_block);
}

}  // namespace
}  // namespace zelk::drive
