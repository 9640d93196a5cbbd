// The sound's launch and viewer steps: what the sound steps send, the held race sounds released
// after them, the pending error returned first, and stopping every sound.
#include "sound/launch_sounds.hpp"

#include <gtest/gtest.h>

#include "audio/sample_table.hpp"
#include "owners/owners.hpp"
#include "zelk/test/audio_queue.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

class LaunchSounds : public ::testing::Test {
protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    RoadContext context{*owners, {}, std::nullopt};
    void SetUp() override {
        // No audio thread takes the queue: the tests set the window's closing flag so that each
        // drain wait gives up after its first slice, then take what was queued.
        owners->audio->names_store = audio::names_store_bytes();
    }
    std::vector<std::uint32_t> kinds() {
        std::vector<std::uint32_t> sent;
        for (const auto& c : test::taken_commands(*owners->audio)) sent.push_back(c.u32(0));
        return sent;
    }
};

TEST_F(LaunchSounds, RaceSoundsStopTheTuneReopenLoadAndSyncThenRelease) {
    owners->audio->device.race_sound_mode = 0x11221;
    owners->audio->device.race_sounds_held = 1;
    owners->system->window.quit = 1;  // every drain wait gives up after its first slice
    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    sounds.player_count = 1;
    sounds.sound_object_count = 1;
    ASSERT_TRUE(launch_steps(context, 2).ok());
    // Tune stop and its sync mark, the reopen, four set commands, the sync mark of the last wait.
    EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{9, 8, 4, 2, 2, 2, 2, 8}));
    EXPECT_EQ(owners->audio->device.race_sounds_held.load(), 0u);

    sounds.player_objects = {9, 1};
    owners->audio->device.race_sounds_held = 1;
    EXPECT_EQ(launch_steps(context, 2).error().text, "a car's number past the sound objects");
    EXPECT_EQ(owners->audio->device.race_sounds_held.load(), 1u);
}

TEST_F(LaunchSounds, ThePendingErrorComesFirstAndOtherStepsAreHandedOn) {
    int ran = 0;
    context.steps.loading_picture = [&ran] {
        ++ran;
        return ok();
    };
    context.pending = Error::bad_input("kept");
    EXPECT_EQ(launch_steps(context, 3).error().text, "kept");
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(launch_steps(context, 3).ok());
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(viewer_steps(context, 2).ok());
    EXPECT_EQ(ran, 2);
    owners->input->last_key = 1;
    ASSERT_TRUE(launch_steps(context, 14).ok());
    EXPECT_EQ(owners->input->last_key.load(), 0);
    EXPECT_FALSE(launch_steps(context, 15).ok());
    EXPECT_FALSE(viewer_steps(context, 8).ok());
}

TEST_F(LaunchSounds, TheViewersMenuSoundsAndStoppingEverySound) {
    owners->system->window.quit = 1;
    owners->audio->front_end_master_volume = 50;
    ASSERT_TRUE(viewer_steps(context, 4).ok());
    const auto sent = test::taken_commands(*owners->audio);
    std::vector<std::uint32_t> sent_kinds;
    for (const auto& c : sent) sent_kinds.push_back(c.u32(0));
    EXPECT_EQ(sent_kinds, (std::vector<std::uint32_t>{9, 8, 4, 2, 6, 8}));
    EXPECT_EQ(sent[4].i32(4), 50);

    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    sounds.player_count = 2;
    sounds.sound_object_count = 4;
    sounds.mark_by_drivers = 1;
    ASSERT_TRUE(viewer_steps(context, 3).ok());
    EXPECT_EQ(sounds.player_count, 0u);
    EXPECT_EQ(sounds.sound_object_count, 0u);
    EXPECT_EQ(sounds.mark_by_drivers, 0);
    EXPECT_EQ(owners->audio->device.race_sounds_held.load(), 1u);
    const auto stop = kinds();
    EXPECT_NE(std::find(stop.begin(), stop.end(), 3u), stop.end());  // every voice stopped
}

// The menus' tune after a replay: tune 4 with tune 4 next at the menu music volume (not the race
// music's), started, then the sync mark of the wait.
TEST_F(LaunchSounds, TheMenuTuneRestartsAtTheMenuMusicVolume) {
    owners->system->window.quit = 1;
    owners->sounds->settings.value.music_volume = 12;
    owners->sounds->settings.value.race_music_volume = 40;
    ASSERT_TRUE(restart_menu_tune(*owners).ok());
    std::vector<audio::TraceForm> sent;
    for (const auto& c : test::taken_commands(*owners->audio)) sent.push_back(audio::command_trace_form(c));
    EXPECT_EQ(sent, (std::vector<audio::TraceForm>{{11, 4, 4, 12, 2}, {10}}));
}

}  // namespace
}  // namespace zelk::sound
