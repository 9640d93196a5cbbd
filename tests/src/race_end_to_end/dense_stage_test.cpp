// The demo folder's dense loop (stage 6-5): from the first frames of a race there its view's sort
// list holds more course faces than the two shortest runs its drawing is shared out in, and the
// race's recording, whose stage word is the course number 75, opens to be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../game_folder/demo_folder.hpp"
#include "race_run.hpp"
#include "scene/workers/list_runs.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t dense_track = 75;
static_assert(demo_courses[34].course == dense_track && demo_courses[34].road == DemoRoad::dense,
              "stage 6-5 races the dense loop");

const DemoFolder& dense_demo() {
    static const DemoFolder built = [] {
        DemoFolder folder = demo();
        folder.track = dense_track;
        folder.stage_switch = "6-5";
        return folder;
    }();
    return built;
}

class DenseStage : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
};

TEST_F(DenseStage, ItsViewsSortListPassesTwoShortestRunsOfCourseFaces) {
    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    RaceRunSettings settings;
    settings.cars = 1;
    settings.players = 1;
    settings.frames_per_second = 30;
    settings.pool_workers = 1;
    settings.seconds = 3;
    settings.tape = test::scripted_tape(1);
    settings.prepare = [](Owners& owners) {
        level = std::make_unique<race::OwnedLevel>();
        const Status ready = ready_folder_race(owners, *level, dense_demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
    };
    settings.tidy = tidy_folder_race;
    race::FrameOwner* frame_owner = nullptr;
    settings.race_made = [&frame_owner](drive::OwnedRace& race) { frame_owner = race.frame.owner.get(); };
    std::vector<std::uint32_t> counts;  // the sort list's course faces at each turn after the first frame
    bool only_faces = true;
    settings.each_turn = [&](std::uint32_t) {
        if (frame_owner == nullptr) return;
        const race::PlainSlot& slot = frame_owner->slots[0].plain;
        const std::uint32_t n = slot.sort_count();
        if (n == 0) return;
        for (std::uint32_t i = 0; i < n; ++i) only_faces = only_faces && (slot.sort_entry(i).item & 0x7F000000u) == 0;
        counts.push_back(n);
    };
    const RaceRunResult run = run_race(settings);
    for (const std::string& line : run.log_lines)
        if (!line.starts_with("replay check")) ADD_FAILURE() << line;
    EXPECT_FALSE(run.second_hashes.empty()) << "the recording opens with its blocks";
    ASSERT_GE(counts.size(), 60u) << "a view drawn at most turns of the race's first seconds";
    EXPECT_TRUE(only_faces) << "the sort list holds course faces alone";
    const std::uint32_t fewest = *std::min_element(counts.begin(), counts.end());
    EXPECT_GE(fewest, 2 * scene::workers::shortest_run);
    // With three pool threads and the car drawn aside the list is drawn in runs.
    const scene::workers::WorkerShare share{3, true, nullptr};
    EXPECT_GE(scene::workers::run_count(fewest, &share, true, std::nullopt), 2u);
}

}  // namespace
}  // namespace zelk::test
