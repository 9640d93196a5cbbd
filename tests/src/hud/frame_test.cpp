/*
 * Draws race frames through draw_race_frame on a test session and checks what they leave in the
 * session, the HUD state and the frame context. A test sets up the race, puts callbacks in place
 * of steps or of the scene drawing where it must watch or fail them, then draws and reads the
 * results. The blend moves car blocks to an in-between place for the drawing, and they must be
 * back at their fixed-step state afterwards, on success and on error alike. step_car0 supplies the
 * two records this blend works from.
 */
#include "hud/frame/draw_race_frame.hpp"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "gfx/owner.hpp"
#include "hud/frame/skid_laying.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

constexpr std::size_t position = 216, option_bits_at = 440;

// Car 0 stepped from position 100 to 104, its block at the last step.
void step_car0(test::RaceFrame& frame) {
    // Each half must be copied while the block holds that step's state, so the writes and copies
    // alternate. The block is left at 104, the value a drawn frame has to restore.
    frame.set_car<std::int32_t>(0, position, 100);
    blend::RecordHalf previous, current;
    previous.set_u8(0, 1);
    previous.put_bytes(4, blend::state_of(ImageCRef<blocks::car_size>(frame.cars().data())).all());
    frame.set_car<std::int32_t>(0, position, 104);
    current.set_u32(0, 1);
    current.put_bytes(4, blend::state_of(ImageCRef<blocks::car_size>(frame.cars().data())).all());
    frame.records[0] = {previous, current};
    // A quarter of the way from 100 to 104 gives 101, the position the drawing should see.
    frame.fraction = 0.25f;
    frame.context.frame_blend = true;
}

// Each case breaks one precondition of the frame. The refusal has to come with its own text,
// before the scene callback runs, and must still end the car snapshots.
TEST(RaceFrame, TheViewSetUpIsCheckedBeforeAnythingIsDrawn) {
    struct Case {
        const char* name;
        std::function<void(test::RaceFrame&)> set_up;
        std::string_view refusal;
    };
    const Case cases[] = {
        {"a second view without a car",
         [](test::RaceFrame& f) { f.session->race.view.write()->set_u32(view_cell::view2_car, 0); }, null_view_block},
        {"a wanted texture's slot of 1024",
         [](test::RaceFrame& f) {
             f.session->frame.hud_state.write()->set_u32(hud_state::second_wanted_texture, 1);
             f.owner->wanted_texture_slots[1] = 1024;
         },
         wanted_slot_past},
        {"a third view's car base of 6",
         [](test::RaceFrame& f) {
             f.set_views(3);
             // The third view takes the car at base + 2, so 6 + 2 = 8 is one past the last of the
             // eight blocks, 0 to 7.
             f.session->race.view.write()->set_u32(view_cell::car_base, 6);
         },
         frame_view::car_past_blocks},
        {"a fourth view's car base of 5",
         [](test::RaceFrame& f) {
             f.set_views(4);
             // The fourth view takes base + 3: 5 + 3 = 8 again, though a third view would still
             // fit at 7.
             f.session->race.view.write()->set_u32(view_cell::car_base, 5);
         },
         frame_view::car_past_blocks},
    };
    for (const Case& c : cases) {
        test::RaceFrame frame{2, 8};
        c.set_up(frame);
        bool drawn = false;
        frame.context.scenes.drawing = [&](ViewWork&, std::uint32_t) -> Result<SceneReport> {
            drawn = true;
            return SceneReport{};
        };
        const Status status = draw_race_frame(*frame.session, frame.context);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error().text, c.refusal) << c.name;
        EXPECT_FALSE(drawn) << c.name;
        EXPECT_FALSE(frame_view::car_snapshot(*frame.session, 0).ok()) << c.name << ": the snapshots ended";
    }
    test::RaceFrame fine{4, 8};
    fine.session->race.view.write()->set_u32(view_cell::car_base, 4);
    EXPECT_TRUE(draw_race_frame(*fine.session, fine.context).ok()) << "a base of 4 reaches cars 6 and 7";
}

TEST(RaceFrame, EveryCarIsWhatTheFixedStepsLeftAfterTheFrameOrAnyOfItsErrors) {
    // An error before the blend's drawing, one of the cars' parts step that the views draw from,
    // and one after the views (a 37th sound spot).
    const char* steps[] = {"none", "shown cars", "car parts", "after the views"};
    for (const char* failing : steps) {
        test::RaceFrame frame{2, 2};
        step_car0(frame);
        // Taken after the step, so car 0 is at 104 here; a blend left in place would show as 101
        // in the comparison after the draw.
        const auto fixed = frame.cars();
        std::vector<std::int32_t> parts_positions;
        frame.context.steps.shown_cars = [&](Session&, FrameContext&) -> Status {
            if (std::string_view(failing) == "shown cars") return Error::bad_input(failing);
            return ok();
        };
        frame.context.steps.car_parts = [&](Session&, FrameContext&) -> Status {
            // The position is noted before the failure is returned, so the failing run also shows
            // which car state this step was given.
            parts_positions.push_back(frame.car_word<std::int32_t>(0, position));
            if (std::string_view(failing) == "car parts") return Error::bad_input(failing);
            return ok();
        };
        if (std::string_view(failing) == "after the views") frame.session->frame.sound_spots.write()->count = 37;
        const Status status = draw_race_frame(*frame.session, frame.context);
        if (std::string_view(failing) == "none") {
            EXPECT_TRUE(status.ok());
        } else {
            ASSERT_FALSE(status.ok()) << failing;
            EXPECT_EQ(status.error().text, std::string_view(failing) == "after the views" ? too_many_spots : failing);
        }
        // The shown-cars failure comes before the drawing, so that run need not have a first
        // position to check.
        if (std::string_view(failing) != "shown cars") {
            ASSERT_FALSE(parts_positions.empty()) << failing;
            EXPECT_EQ(parts_positions[0], 101) << failing << ": the drawing saw the blended car";
        }
        // Only a finished frame is held to exactly two calls: one with the blended car at 101 and
        // one with it back at 104, so that the parts end up matching the fixed step.
        if (std::string_view(failing) == "none") {
            EXPECT_EQ(parts_positions, (std::vector<std::int32_t>{101, 104})) << "placed again after the blend";
        }
        EXPECT_TRUE(frame.cars() == fixed) << failing;
        EXPECT_FALSE(frame_view::car_snapshot(*frame.session, 0).ok()) << failing;
        // The fraction must return to 1 on the failing runs too, or the old 0.25 would carry over
        // into the next frame.
        EXPECT_EQ(frame.fraction, 1.0f) << "a fraction serves one frame";
    }
}

TEST(RaceFrame, TheFrameFlagWordsHoldTheViewsOptionBits) {
    struct Case {
        std::uint32_t views;
        std::uint32_t view2_on;
        std::array<std::uint32_t, 4> words;
    };
    const Case cases[] = {
        {2, 1, {0x41, 0x02, 0, 0}},  // the third and fourth are 0 whatever their cars hold
        {2, 0, {0x41, 0, 0, 0}},
        {3, 1, {0x41, 0x02, 0x10, 0}},
        {4, 1, {0x41, 0x02, 0x10, 0x20}},
    };
    for (const Case& c : cases) {
        test::RaceFrame frame{c.views, 8};
        const std::uint32_t bits[] = {0x41, 0x02, 0x10, 0x20};
        // All four cars carry bits, each a different set, so a word of 0 comes from the view being
        // off or absent and not from an empty car.
        for (std::uint32_t car = 0; car < 4; ++car) frame.set_car<std::uint32_t>(car, option_bits_at, bits[car]);
        {
            auto view = frame.session->race.view.write();
            view->set_u32(view_cell::view2_on, c.view2_on);
            view->set_u32(view_cell::car_base, 0);
        }
        ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok());
        auto hud = frame.session->frame.hud_state.read();
        for (std::size_t v = 0; v < 4; ++v)
            EXPECT_EQ(hud->u32(hud_state::view_option_bits + 4 * v), c.words[v]) << c.views << " views, word " << v;
        // Of car 0's 0x41 only the 0x40 part is kept here: 0x41 & 0x40 = 0x40. None of the other
        // three cars has that bit set.
        EXPECT_EQ(hud->u32(hud_state::stage_bar), 0x40u);
        EXPECT_EQ(frame.session->race.more_than_two_views, c.views > 2 ? 1 : 0);
    }
}

// Two players watching a replay whose shown cars are 0, 1 and 2 in order see more than two views;
// the same cars out of order, or a replay without its views, do not.
TEST(RaceFrame, AReplayOfThreeShownCarsShowsMoreThanTwoViews) {
    struct Case {
        const char* name;
        bool shows_views;
        std::vector<std::uint32_t> flagged;
        std::uint8_t more;
    };
    // The second case also has three cars, which shows that their number is not enough: they must
    // be 0, 1 and 2.
    const Case cases[] = {
        {"cars 0, 1 and 2", true, {0, 1, 2}, 1},
        {"cars 0, 2 and 3", true, {0, 2, 3}, 0},
        {"no views of the replay", false, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        test::RaceFrame frame{2, 8};
        frame.context.replay.shows_views = c.shows_views;
        frame.context.replay.flagged = std::span<const std::uint32_t>(c.flagged);
        ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << c.name;
        EXPECT_EQ(frame.session->race.more_than_two_views, c.more) << c.name;
    }
}

// The mirror is shown in a frame when the scene work's words 1680 or 1684 ask for it and the
// first view's car has camera mode 2 or 3; a race without the mirror's texture never shows it.
TEST(RaceFrame, TheMirrorIsShownByTheFirstViewsCarsCameraMode) {
    struct Case {
        const char* name;
        std::size_t word;
        // The byte written at 3387: with 1 the mirror can show, with 0 it does not.
        std::uint8_t camera_mode;
        std::int32_t texture;
        bool shown;
    };
    const Case cases[] = {
        {"word 1680, mode 2 or 3", 1680, 1, 5, true},
        {"word 1684, mode 2 or 3", 1684, 1, 5, true},
        {"neither word", 0, 1, 5, false},
        {"another camera mode", 1680, 0, 5, false},
        {"no mirror texture", 1680, 1, -1, false},
    };
    for (const Case& c : cases) {
        test::RaceFrame frame{1, 2};
        if (c.word != 0) session::write(frame.session->scene_vars)->set_u32(c.word, 1);
        frame.set_car<std::uint8_t>(0, 3387, c.camera_mode);
        frame.context.textures.mirror_texture = c.texture;
        // Starts as the opposite of the wanted answer, so the check passes only if the frame
        // writes the flag, whether to set or to clear it.
        frame.context.textures.mirror_shown = !c.shown;
        ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << c.name;
        EXPECT_EQ(frame.context.textures.mirror_shown, c.shown) << c.name;
    }
}

// The mirror's finish-routine byte is the Session's, which the finish scene sets while it runs;
// a frame of an ordinary race clears what an earlier frame left.
TEST(RaceFrame, TheMirrorKnowsTheFinishSceneFromTheSession) {
    for (const std::uint8_t running : {std::uint8_t{0}, std::uint8_t{1}}) {
        test::RaceFrame frame{1, 2};
        *frame.session->finish_running.write() = running;
        frame.context.mirror.finish_routine = running == 0 ? 1 : 0;
        ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << int(running);
        EXPECT_EQ(frame.context.mirror.finish_routine, running);
    }
}

// The mud is thrown in the scene work's colour and at the size its textures were made.
TEST(RaceFrame, TheMudTakesTheScenesColourAndItsTexturesSize) {
    struct Case {
        std::uint32_t width, shift;
    };
    // The shift is how many halvings take 256 to the texture's width, held at 2: 128 needs one, 64
    // two, and 32, which would need three, still gives 2.
    for (const Case& c : {Case{256, 0}, Case{128, 1}, Case{64, 2}, Case{32, 2}}) {
        test::RaceFrame frame{1, 2};
        auto store = std::make_unique<gfx::GfxOwner>();
        // Entry 40 is the one named as first_texture below, so the size is read from the first mud
        // texture.
        store->textures.system.textures[40].width = c.width;
        frame.context.textures.store = store.get();
        frame.context.textures.mud_textures.first_texture = 40;
        {
            auto scene = session::write(frame.session->scene_vars);
            // 0x1FF is 511, more than a byte holds, so the check also shows that this colour word
            // is carried whole, neither masked nor clamped to 255.
            scene->set_u32(8268, 0x1FF);
            scene->set_u32(8272, 20);
            scene->set_u32(8276, 30);
        }
        ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << c.width;
        EXPECT_EQ(frame.context.textures.mud_textures.rgb, (std::array<std::uint32_t, 3>{0x1FF, 20, 30}));
        EXPECT_EQ(frame.context.textures.mud_textures.size_shift, c.shift) << c.width;
    }
    test::RaceFrame fresh{1, 2};
    ASSERT_TRUE(draw_race_frame(*fresh.session, fresh.context).ok());
    EXPECT_EQ(fresh.context.textures.mud_textures.rgb, (std::array<std::uint32_t, 3>{128, 64, 32})) << "as the block is built";
}

TEST(RaceFrame, OneViewIsDrawnOnceDirectly) {
    test::RaceFrame frame{1, 2};
    std::vector<std::uint32_t> views;
    frame.context.scenes.drawing = [&](ViewWork& work, std::uint32_t) -> Result<SceneReport> {
        views.push_back(work.view);
        EXPECT_FALSE(work.worker_copy);
        return SceneReport{true, 1, 77, false};
    };
    ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok());
    // The list has one element, view 0; a second drawing would lengthen it and fail here.
    EXPECT_EQ(views, std::vector<std::uint32_t>{0});
    EXPECT_EQ(frame.car_word<std::int32_t>(1, 3320), 77) << "the reported place is kept in the car's block";
}

}  // namespace
}  // namespace zelk::race
