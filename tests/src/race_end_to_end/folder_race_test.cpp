// A whole race on the smallest complete game folder's stage: the level loaded over the owners as
// a race loads it, car 0 started on the course, then the race loop with the car dynamics, its
// player driven by the scripted tape. The race is the same whatever the frame rate and the pool's
// size, and a play-back of it checks every second the same.
#include <gtest/gtest.h>

#include "../game_folder/demo_folder.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "race/level/owned_level_load.hpp"
#include "race/set_up/current_car.hpp"
#include "race/start/car_starts.hpp"
#include "drive/car_fields.hpp"
#include "race_run.hpp"
#include "system/font_setup.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::test {
namespace {

// The word of a car block that holds its model, and the surface table choice (present, column)
// that the set-up of a stage of the rallies gives car 0.
constexpr std::size_t car_model_word = 48;
constexpr std::size_t surface_present = 0, surface_column = 4;

void ready_folder_race(Owners& owners) {
    Session& session = *owners.session;
    owners.scene->path_texts = owners::build_path_texts();
    owners.scene->system_textures.texts = owners.scene->path_texts;
    {
        auto view = session.race.view.write();
        view->set_u32(race::view_cell::car_count, 1);
        view->set_u32(race::view_cell::players, 1);
    }
    session.race.settings.write()->set_u32(race::settings_cell::track, demo().track);
    session::car_blocks_mut(session)->set_i32(car_model_word, demo().car_model);
    // The screen's 32-bit texture layouts and the picture buffer, and the front end's fonts, as
    // the start-up leaves them.
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::TextureLayout argb{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                                  0, 4, 6};
    gfx.surface.texture_layouts = {argb, argb, argb, argb, argb};
    ASSERT_TRUE(gfx::allocate_picture_buffer(gfx).ok());
    owners.system->window_record.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
    owners.system->window_record.screen.bytes_per_pixel = 4;
    ASSERT_TRUE(system::build_fonts(*owners.picture, owners.system->window_record).ok());

    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    level = std::make_unique<race::OwnedLevel>();
    const Status loaded = race::load_owned_level(owners, *level);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;

    {
        auto cars = session::car_blocks_mut(session);
        cars->set_u32(surface_present, 1);
        cars->set_u32(surface_column, 0);
        cars->set_u8(drive::car::driver_kind, 1);  // a player drives it
        cars->set_u32(drive::car::out_state, 2);  // in the race
    }
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::current_car_word), 0);
    ASSERT_TRUE(race::keep_current_car(session).ok());
    race::start_place::PhysicsOwnerWords physics;
    physics::GroundRecords ground;
    race::car_starts::StartContext start{session, physics, ground};
    const Status started = race::car_starts::start_car(start, {});
    ASSERT_TRUE(started.ok()) << started.error().text;
    ASSERT_TRUE(race::current_car_block(session).ok());
}

void tidy_folder_race(Owners& owners) {
    draw_calls::texture_store::release_all_textures(owners.picture->gfx);
    (void)system::release_glyph_store(owners.picture->gfx.glyph_store);
    gfx::free_picture_buffer(owners.picture->gfx);
}

class FolderRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        // Texture infos whose every surface kind and value is 0: the road's textures are of the
        // first surface kind, in the range the wheels read (the folder's infos hold a pattern).
        for (const char* path : {"files/a/textinfo", "files/b/textinfo"})
            dir.write(path, std::vector<std::uint8_t>(bytes_of(path).size(), 0));
    }
    RaceRunSettings race_of(double fps, std::size_t workers) {
        RaceRunSettings settings;
        settings.cars = 1;
        settings.players = 1;
        settings.frames_per_second = fps;
        settings.pool_workers = workers;
        settings.seconds = 14;
        settings.tape = drive::scripted_tape(1);
        settings.prepare = ready_folder_race;
        settings.tidy = tidy_folder_race;
        return settings;
    }
};

TEST_F(FolderRace, TheCarDrivesTheStageTheSameAtEveryFrameRateAndPoolSize) {
    const RaceRunResult first = run_race(race_of(60, 1));
    ASSERT_GE(first.second_hashes.size(), 4u);
    EXPECT_NE(first.end_place, first.start_place) << "the car settles on the course";
    for (const auto [fps, workers] : {std::pair{30.0, 1}, std::pair{144.0, 8}}) {
        const RaceRunResult other = run_race(race_of(fps, static_cast<std::size_t>(workers)));
        EXPECT_EQ(other.second_hashes, first.second_hashes) << fps << " fps, " << workers << " workers";
    }
}

TEST_F(FolderRace, APlayBackOfTheStageChecksEverySecondTheSame) {
    const RaceRunResult recorded = run_race(race_of(60, 1));
    RaceRunSettings playback = race_of(144, 8);
    playback.tape = {};  // the recording's tape drives it
    playback.replay_mode = 2;
    playback.recording = &recorded.kept;
    const RaceRunResult played = run_race(playback);
    EXPECT_GE(played.compared, 10u);
    EXPECT_EQ(played.same, played.compared);
}

}  // namespace
}  // namespace zelk::test
