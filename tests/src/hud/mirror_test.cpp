/*
 * Checks where the mirror is placed on the screen and what drawing it leaves in its view slot, the
 * recorder and the profiler. The placement test calls its functions directly with plain numbers.
 * The drawing tests go through MirrorFrame, whose draw() runs frame_views on slot 3 with a
 * callback in place of the scene drawing. That callback runs after the mirror's setup, so values
 * sampled in it are the ones a scene would see, while values read after draw() show what was kept
 * or put back.
 */
#include "hud/views/mirror.hpp"

#include <gtest/gtest.h>

#include "draw_calls/states/states.hpp"
#include "hud/views/view_entries.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

TEST(MirrorPlace, ScaledIntoTheScreensArea) {
    struct Case {
        const char* name;
        std::uint32_t index, arrangement, width, height;
        std::uint8_t aspect;
        MirrorRect rect;
    };
    // Each rectangle is x, y, width, height. On 1920 x 1080 the 4:3 area is 1440 wide, which
    // leaves 240 on each side, so x falls from 1568 to 1328 while the size stays the same. On 800
    // x 1000 the size equals that on 800 x 600, because the width alone sets the scale there.
    const Case cases[] = {
        {"place 5 on 800 x 600", 5, 2, 800, 600, 0, {604, 320, 178, 64}},
        {"place 5 on 1024 x 768", 5, 2, 1024, 768, 0, {774, 410, 228, 80}},
        // A 16:9 window in mode 0: scaled by the height, anchored right by its third.
        {"place 0 on 1920 x 1080", 0, 0, 1920, 1080, 0, {1568, 86, 322, 114}},
        // The same window with a 4:3 area: exactly 4:3 inside, 240 from the left.
        {"place 0 in the 4:3 area of 1920 x 1080", 0, 0, 1920, 1080, 1, {1328, 86, 322, 114}},
        // Narrower than 4:3, arrangement 1: scaled by the width.
        {"place 4 on 800 x 1000", 4, 1, 800, 1000, 0, {616, 36, 178, 64}},
    };
    for (const Case& c : cases) {
        const auto rect = mirror_place(c.index, c.arrangement, c.width, c.height, c.aspect);
        ASSERT_TRUE(rect.ok()) << c.name;
        EXPECT_EQ(*rect, c.rect) << c.name << ": " << rect->x << ", " << rect->y << ", " << rect->width << " x "
                                 << rect->height;
    }
    // With the same first two arguments the flag moves the index by six. Index 11 is still a valid
    // place, and 12 is refused.
    EXPECT_EQ(mirror_place_index(2, 1, true), 5u);
    EXPECT_EQ(mirror_place_index(2, 1, false), 11u);
    EXPECT_EQ(mirror_place(12, 0, 800, 600, 0).error().text, mirror_place_past);
    // Multiplying this width by anything above one no longer fits 32 bits, so the exact result
    // below would expose a product that wrapped.
    const auto widest = mirror_place(11, 2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    ASSERT_TRUE(widest.ok()) << "the widest screen's products stay in range";
    EXPECT_EQ(widest->width, 960'998'932u);
}

// The order of the members matters: frame is built from scene's recorders, so scene must come
// first. The callback captures this, so the object has to stay where it was constructed.
struct MirrorFrame {
    test::DrawScene scene{800, 600};
    test::RaceFrame frame{2, 2, scene.recorders.get()};
    int scenes = 0;
    MirrorFrame() {
        // Counts its calls and reports a scene, so scenes tells whether drawing got that far. A
        // test that assigns its own callback loses the count.
        frame.context.scenes.drawing = [this](ViewWork&, std::uint32_t) -> Result<SceneReport> {
            ++scenes;
            return SceneReport{true, 1, 5, true};
        };
        frame.owner->slots[3].player_choice = 1;
        frame_view::take_car_snapshots(*frame.session);
    }
    Status draw() {
        // The write guard is a named local because work refers to the transforms behind it, so it
        // must live until frame_views returns.
        auto transforms = frame.session->frame.view_transforms.write();
        ViewWork work{*frame.session, frame.context, 1, frame.owner->slots[3], frame.owner->scratch[0], *transforms};
        return frame_views(work, nullptr);
    }
    SlotResults results() { return *frame.owner->slots[3].results.read(); }
};

TEST(Mirror, NotDrawnInTheCreditsRaceTheFinishRoutineOrWithoutAMirror) {
    struct Case {
        const char* name;
        MirrorWords words;
        bool mirror_always, drawn;
    };
    // The default words draw the mirror, so each case below differs from a drawn one by a single
    // word.
    MirrorWords shown;
    MirrorWords credits = shown, finish = shown, none = shown;
    credits.credits_race = 1;
    finish.finish_routine = 1;
    none.mirror_byte = 0;
    // The setting makes up for a missing mirror byte only. The finish routine still keeps the
    // mirror away with the setting on.
    const Case cases[] = {
        {"shown", shown, false, true},
        {"the credits race", credits, false, false},
        {"the finish routine", finish, false, false},
        {"no mirror byte", none, false, false},
        {"no mirror byte but ZELK_MIRROR_ALWAYS", none, true, true},
        {"the finish routine with ZELK_MIRROR_ALWAYS", finish, true, false},
    };
    for (const Case& c : cases) {
        MirrorFrame mirror;
        mirror.frame.context.mirror = c.words;
        mirror.frame.context.settings.mirror_always = c.mirror_always;
        {
            // The inner scope releases the write guard before draw() needs the results.
            auto results = mirror.frame.owner->slots[3].results.write();
            // These stand for an earlier frame's results. An undrawn mirror must clear them to 0,
            // and a drawn one must replace car 7 with 1, so a value left over shows in either
            // case.
            results->car_present = 1, results->car = 7, results->matrices_valid = 1;
        }
        ASSERT_TRUE(mirror.draw().ok()) << c.name;
        const SlotResults results = mirror.results();
        EXPECT_EQ(results.mirror_drawn, c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(mirror.scenes, c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(results.car_present, c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(results.car, c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(results.matrices_valid, c.drawn ? 1 : 0) << c.name;
    }
}

TEST(Mirror, ADrawnMirrorHoldsItsPlaceAndPutsTheCameraWordBack) {
    MirrorFrame mirror;
    // Split mode 2 and the stage bar word lead to place 5 on the 800 x 600 screen, at 604, 320
    // with size 178 x 64. The far corner is then 604 + 178 = 782 and 320 + 64 = 384.
    race::owner_shared::split_mode.set(*mirror.frame.session, 2);
    mirror.frame.session->frame.hud_state.write()->set_u32(hud_state::stage_bar, 0x40);
    // Word 13 starts at 3 and the mirror's own value is 8. The scene must see 8, and the slot must
    // hold 3 again afterwards, even though the scene refuses.
    session::write(mirror.frame.session->view_block)->set_f32(13 * 4, 3.0f);
    mirror.frame.context.mirror.camera.s = 8.0f;
    float drawn_with = 0;
    mirror.frame.context.scenes.drawing = [&](ViewWork& work, std::uint32_t) -> Result<SceneReport> {
        drawn_with = work.slot.plain.read<PlainCell::Camera>()->f32(13 * 4);
        return Error::bad_input("a scene refusal");
    };
    const Status status = mirror.draw();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a scene refusal");
    EXPECT_EQ(drawn_with, 8.0f);
    EXPECT_EQ(mirror.frame.owner->slots[3].plain.read<PlainCell::Camera>()->f32(13 * 4), 3.0f);
    const DrawInfo info = *mirror.frame.owner->slots[3].draw_info.read();
    EXPECT_EQ(info.corners, (std::array<std::int32_t, 4>{604, 320, 782, 384}));
    EXPECT_EQ(info.mirror, 1);
    // The clip block orders the same edges differently from the corners: left, right, top, bottom
    // instead of left, top, right, bottom.
    const ClipBlock clip = *mirror.frame.owner->slots[3].clip.read();
    EXPECT_EQ(clip.rect, (std::array<std::int32_t, 4>{604, 782, 320, 384}));
}

// The black quad is noted with the frame's texture while its texture switch is on, and with the
// recorder's own current texture while it is off.
TEST(Mirror, TheQuadTakesTheTextureOnlyWhileTheSwitchIsOn) {
    for (const std::uint32_t on : {0u, 1u}) {
        MirrorFrame mirror;
        mirror.frame.context.mirror.texture_switch = on;
        mirror.frame.context.mirror.texture = 12;
        draw_calls::DrawRecorder& recorder = *mirror.frame.owner->scratch[0].recorder;
        // This is the texture current before the mirror is drawn, and it must survive when the
        // switch is off.
        recorder.states.texture = 3;
        std::int32_t at_scene = 0;
        mirror.frame.context.scenes.drawing = [&](ViewWork&, std::uint32_t) -> Result<SceneReport> {
            at_scene = recorder.states.texture;
            return SceneReport{};
        };
        ASSERT_TRUE(mirror.draw().ok());
        EXPECT_EQ(at_scene, on != 0 ? 12 : 3) << "switch " << on;
        ASSERT_FALSE(recorder.drawing.draws.empty());
    }
}

// The black quad is the mirror's opaque backdrop whatever the views left set: noted without fog
// or blending, at the far depth with the depth test set to always, and the fog and blending put
// back for the mirror's scene.
TEST(Mirror, TheQuadIsAnOpaqueBackdropAtTheFarDepth) {
    MirrorFrame mirror;
    draw_calls::DrawRecorder& recorder = *mirror.frame.owner->scratch[0].recorder;
    // Both states start on, so the zeros in the quad's key show that they were switched off for
    // it, and the ones sampled in the callback show that they were back before the scene began.
    draw_calls::states::set_state(recorder, 1, draw_calls::state::fog);
    draw_calls::states::set_state(recorder, 1, draw_calls::state::blending);
    std::array<std::int32_t, 2> at_scene{};
    mirror.frame.context.scenes.drawing = [&](ViewWork&, std::uint32_t) -> Result<SceneReport> {
        at_scene = {recorder.states.values[draw_calls::state::fog], recorder.states.values[draw_calls::state::blending]};
        return SceneReport{};
    };
    ASSERT_TRUE(mirror.draw().ok());
    EXPECT_EQ(at_scene, (std::array<std::int32_t, 2>{1, 1}));
    // The callback notes no draws, so the single record is the quad itself.
    ASSERT_EQ(recorder.drawing.draws.size(), 1u);
    const draw_calls::DrawRecord& quad = recorder.drawing.draws[0];
    ASSERT_EQ(quad.vertex_count, 4u);
    ASSERT_TRUE(quad.snapshot);
    EXPECT_EQ(quad.snapshot->key.fog, 0);
    EXPECT_EQ(quad.snapshot->key.blending, 0);
    // The test that always passes, together with the depth write, lets the quad replace nearer
    // depths the views left in this area. Otherwise they could hide parts of the mirror's scene.
    EXPECT_EQ(quad.snapshot->key.depth_compare, 8);
    EXPECT_EQ(quad.snapshot->key.depth_write, 1);
    for (std::uint32_t v = 0; v < 4; ++v) {
        const draw_calls::ScreenVertex& corner = recorder.drawing.vertices[quad.first_vertex + v];
        EXPECT_EQ(corner.z, 1.0f);
        EXPECT_EQ(corner.diffuse, 0xFF000000u);
    }
}

// The profiler counts each mirror and each black quad noted while its switch is on.
TEST(Mirror, TheProfilerCountsTheMirrorsAndTheirQuadsWhileItsSwitchIsOn) {
    struct Case {
        const char* name;
        std::uint8_t timing;
        std::uint32_t credits_race;
        std::uint64_t mirrors, quads;
    };
    // In the last case the credits race keeps the mirror from being drawn, yet it counts as one
    // mirror with no quad: the mirror count does not depend on whether it is shown.
    for (const Case& c : {Case{"on", 1, 0, 1, 1}, Case{"off", 0, 0, 0, 0}, Case{"on, not shown", 1, 1, 1, 0}}) {
        MirrorFrame mirror;
        MirrorProfile profile;
        std::atomic<std::uint8_t> timing{c.timing};
        // The context holds plain pointers to these two locals, so both must outlive the draw()
        // call.
        mirror.frame.context.mirror.profile = &profile;
        mirror.frame.context.mirror.timing = &timing;
        mirror.frame.context.mirror.credits_race = c.credits_race;
        ASSERT_TRUE(mirror.draw().ok()) << c.name;
        EXPECT_EQ(profile.mirrors.load(), c.mirrors) << c.name;
        EXPECT_EQ(profile.quads.load(), c.quads) << c.name;
    }
}

}  // namespace
}  // namespace zelk::race
