// The front end's tune routines: what each sends, and the drain wait that follows it.
#include "sound/store.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "zelk/test/audio_queue.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound::store {
namespace {

// The context refers to the members declared before it, so their order matters: they must be built
// first and outlive it. The pump callback sets closing, which is what ends a drain wait here,
// since nothing else empties the queue.
class Store : public ::testing::Test {
protected:
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::unique_ptr<SoundsOwner> sounds = std::make_unique<SoundsOwner>();
    std::atomic<std::uint32_t> closing{0};
    int pumps = 0;
    // No audio thread takes the queue: each wait slice runs out, the pump closes the window.
    std::uint32_t clock = 1000;
    // The two callbacks also hold this fixture's address. Counting the pumps tells a wait that ran
    // from one that returned at once.
    StoreContext context{*shared, *sounds, closing,
                         [this] {
                             ++pumps;
                             closing = 1;
                         },
                         [this] { return clock; }};

    std::vector<audio::TraceForm> sent() {
        // Taking the commands empties the queue, so each call returns what was sent since the one
        // before.
        std::vector<audio::TraceForm> forms;
        for (const auto& command : test::taken_commands(*shared)) forms.push_back(audio::command_trace_form(command));
        return forms;
    }
};

TEST_F(Store, TunesStartAtTheMusicVolumeButTuneTwoAtFull) {
    sounds->settings.value.music_volume = 20;
    struct Case {
        void (*play)(StoreContext&);
        std::uint32_t tune, next, volume;
    };
    // The next column is the tune sent along as the follower: 3 and 4 name themselves, 7 names 4,
    // and 2 and 6 send 0. The music volume of 20 applies to all but tune 2.
    const Case cases[] = {{play_tune2, 2, 0, 64}, {play_tune3, 3, 3, 20}, {play_tune4, 4, 4, 20},
                          {play_tune6, 6, 0, 20}, {play_tune7, 7, 4, 20}};
    for (const Case& c : cases) {
        // The previous pass left closing at 1 through the pump. It is reset so each tune's wait
        // starts with an open window.
        closing = 0;
        pumps = 0;
        c.play(context);
        EXPECT_EQ(pumps, 1) << c.tune;  // the wait ends after the slice in which the window closed
        // Each routine queues the tune command first and the one-word command 10 after it; the
        // order is part of the check.
        EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{{11, c.tune, c.next, c.volume, 2}, {10}})) << c.tune;
    }
}

TEST_F(Store, TheTuneVolumeIsSentOnlyWhenItChanges) {
    // An unchanged volume skips the wait as well as the command, so calling this repeatedly costs
    // nothing.
    set_tune_volume(context, 64);  // the tune's volume when built
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(pumps, 0);
    set_tune_volume(context, 30);
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{{11, 0, 0, 30, 3}, {10}}));
    // With audio off the wait returns at once.
    shared->device.audio_off = 1;
    pumps = 0;
    set_tune_volume(context, 20);
    EXPECT_EQ(pumps, 0);
}

}  // namespace
}  // namespace zelk::sound::store

namespace zelk::sound::store {
namespace {

// The fixture is still visible because reopening the unnamed namespace in the same source
// continues the same one.
TEST_F(Store, VolumeItemsStepWithinTheirRangeAndPreviewTheNewLevel) {
    struct Case {
        std::int32_t value;
        bool up;
        std::uint32_t preview;
        std::int32_t level;
    };
    // The first two rows stand at the ends of the range: 64 cannot rise and 0 cannot fall, yet the
    // preview is still sent at the unchanged level. Preview 0 is the music, 1 the speech and 2 the
    // menu sounds.
    const Case cases[] = {{64, true, 1, 64}, {0, false, 1, 0}, {20, true, 1, 21}, {30, false, 0, 29}, {5, true, 2, 6}};
    for (const Case& c : cases) {
        closing = 0;
        // Moving the clock on by a second keeps the menu sounds' gap from swallowing a preview.
        clock += 1000;
        std::int32_t stored = c.value;
        // The item reaches its value through two callbacks that refer to the local variable, so it
        // must not outlive it.
        VolumeItem item{[&stored] { return stored; }, [&stored](std::int32_t v) { stored = v; }, c.preview, 0x10, c.up};
        step_volume_item(context, item);
        EXPECT_EQ(stored, c.level) << c.value;
        const auto forms = sent();
        if (c.preview == 1) {
            EXPECT_EQ(forms, (std::vector<audio::TraceForm>{{9, speech_preview_key, 0, static_cast<std::uint32_t>(c.level), 2}, {10}}))
                << c.value;
        } else if (c.preview == 0) {
            EXPECT_EQ(sounds->settings.value.music_volume, c.level);
            EXPECT_EQ(forms, (std::vector<audio::TraceForm>{{11, 0, 0, static_cast<std::uint32_t>(c.level), 3}, {10}}));
        } else {
            // The menu sounds' volume takes the new level and the item's sound plays at it.
            EXPECT_EQ(shared->group_volumes[1].load(), c.level);
            // Unlike the other two previews, the menu sound is not followed by command 10.
            EXPECT_EQ(forms, (std::vector<audio::TraceForm>{test::play_form(355, c.level, 0, -111)}));
        }
    }
}

TEST_F(Store, MenuSoundPreviewsKeepTheMenuSoundsGap) {
    std::int32_t stored = 10;
    VolumeItem item{[&stored] { return stored; }, [&stored](std::int32_t v) { stored = v; }, 2, 0x10, true};
    step_volume_item(context, item);
    // The next sound is allowed 125 ms after the last: 1000 + 125 = 1125. The clock then moves to
    // 1124, one millisecond short of it.
    EXPECT_EQ(sounds->next_menu_sound_time, 1125);
    clock += 124;
    step_volume_item(context, item);  // within the gap: the level moves, no second sound
    EXPECT_EQ(stored, 12);
    EXPECT_EQ(shared->group_volumes[1].load(), 12);
    // The one sound sent carries 11, the level after the first step; the second step to 12 shows
    // up in the stored value and the group volume alone.
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{test::play_form(355, 11, 0, -111)}));
}

TEST_F(Store, TheMenuTuneFollowsOnlyASuccessfulViewerReturn) {
    sounds->settings.value.music_volume = 12;
    // The viewer's error is handed back unchanged and no tune starts, so a failed return leaves
    // the current music alone.
    EXPECT_EQ(return_to_menu_tune(context, [] { return Status(Error::bad_input("no viewer")); }).error().text,
              "no viewer");
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(return_to_menu_tune(context, [] { return ok(); }).ok());
    // The tune is number 4 with itself as follower at the music volume, the same command that
    // play_tune4 sends.
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{{11, 4, 4, 12, 2}, {10}}));
}

}  // namespace
}  // namespace zelk::sound::store
