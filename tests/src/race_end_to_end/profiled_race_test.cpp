// The developer window's profiler counters over a whole race on the demo folder's stage drawn by
// the software renderer: hidden, the race adds to none of them; shown, each timed part of the
// race that runs without a window moves.
#include <gtest/gtest.h>

#include <memory>

#include "../game_folder/demo_folder.hpp"
#include "debug/imgui_sdl.hpp"
#include "dev_window/profiler_state.hpp"
#include "race_run.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/input_tape.hpp"

namespace zelk::test {
namespace {

void ready_profiled_race(Owners& owners) {
    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    level = std::make_unique<race::OwnedLevel>();
    const Status ready = test::ready_folder_race(owners, *level, demo());
    ASSERT_TRUE(ready.ok()) << ready.error().text;
}

class ProfiledRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
    void TearDown() override {
        debug::set_developer_window_shown(false);
        InDemoFolder::TearDown();
    }
    // The counters' increase over one short race.
    dev_window::ProfileSnapshot race_increase(bool shown) {
        debug::set_developer_window_shown(shown);
        const dev_window::ProfileSnapshot before = dev_window::take_profile_snapshot(0, 0);
        RaceRunSettings settings;
        settings.cars = 1;
        settings.players = 1;
        settings.frames_per_second = 30;
        settings.seconds = 2;
        settings.tape = test::scripted_tape(1);
        settings.prepare = ready_profiled_race;
        settings.tidy = tidy_folder_race;
        settings.screen_width = 160;
        settings.screen_height = 120;
        run_race(settings);
        debug::set_developer_window_shown(false);
        const dev_window::ProfileSnapshot after = dev_window::take_profile_snapshot(0, 0);
        dev_window::ProfileSnapshot increase;
        for (std::size_t p = 0; p < dev_window::timed_part_count; ++p) {
            increase.parts[p].runs = after.parts[p].runs - before.parts[p].runs;
            increase.parts[p].nanoseconds = after.parts[p].nanoseconds - before.parts[p].nanoseconds;
        }
        increase.fixed_steps = after.fixed_steps - before.fixed_steps;
        increase.noting_us = after.noting_us - before.noting_us;
        return increase;
    }
};

using dev_window::TimedPart;

TEST_F(ProfiledRace, OnlyAShownWindowIsTimed) {
    const dev_window::ProfileSnapshot hidden = race_increase(false);
    for (std::size_t p = 0; p < dev_window::timed_part_count; ++p) EXPECT_EQ(hidden.parts[p].runs, 0u) << p;
    EXPECT_EQ(hidden.fixed_steps, 0u);
    EXPECT_EQ(hidden.noting_us, 0u);

    const dev_window::ProfileSnapshot shown = race_increase(true);
    for (const TimedPart part : {TimedPart::Input, TimedPart::Physics, TimedPart::Scene, TimedPart::SoundCommands,
                                 TimedPart::CourseFaces, TimedPart::SortedEntries, TimedPart::Effects}) {
        const auto& counter = shown.parts[static_cast<std::size_t>(part)];
        EXPECT_GT(counter.runs, 0u) << static_cast<int>(part);
        EXPECT_GT(counter.nanoseconds, 0u) << static_cast<int>(part);
    }
    EXPECT_GT(shown.noting_us, 0u) << "the scene's fans are noted";
    // Two seconds of ten-millisecond steps, less the start's settling.
    EXPECT_GT(shown.fixed_steps, 100u);
}

}  // namespace
}  // namespace zelk::test
