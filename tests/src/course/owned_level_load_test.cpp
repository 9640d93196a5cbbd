// The level load over the owners: it works on the owners' records and keeps its own with the
// race, builds the game fonts from the game folder's font picture and reloads the system textures
// over the scene owner's slot tables; a missing stage ends it with the stage's text.
#include "race/level/owned_level_load.hpp"

#include <gtest/gtest.h>

#include "../install/game_log_folder.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "race/level/load_level.hpp"

namespace zelk::race {
namespace {

namespace rs = sections::race_shared;

class OwnedLevelLoad : public test::GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        owners.scene->path_texts = owners::build_path_texts();
        owners.scene->system_textures.texts = owners.scene->path_texts;
        auto shared = owners.session->race_shared.write();
        shared->set_u32(rs::track_number, 7);
        shared->set_u32(rs::player_count, 1);
        shared->set_u32(rs::car_count, 1);
        // The screen's 32-bit texture layouts, as the race's screen mode leaves them.
        gfx::GfxOwner& gfx = owners.picture->gfx;
        const gfx::TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        gfx.surface.texture_layouts = {argb, argb, argb, argb, argb};
        draw_calls::handles::set_platform_handles(gfx, owners.scene->recorders);
    }
    void TearDown() override {
        draw_calls::texture_store::release_all_textures(owners.picture->gfx);
        GameLogFolder::TearDown();
    }

    Owners owners = owners::construct_owners();
    OwnedLevel level;
};

TEST_F(OwnedLevelLoad, TheLoadWorksOnTheOwners) {
    LevelLoad load = owned_level_load(owners, level);
    EXPECT_EQ(&load.session, owners.session.get());
    EXPECT_EQ(&load.scene, owners.scene.get());
    EXPECT_EQ(&load.progress, &level.progress);
    EXPECT_EQ(load.texture_store, &owners.picture->gfx);
    EXPECT_EQ(load.audio_race_level, &owners.audio->trace_switch);
    ASSERT_TRUE(load.draw_load_progress);
    EXPECT_TRUE(load.draw_load_progress(level.progress, 50).ok()) << "no screen shown: no frame drawn";
}

TEST_F(OwnedLevelLoad, TheGameFontsAreBuiltFromTheFoldersFontPicture) {
    LevelLoad load = owned_level_load(owners, level);
    ASSERT_TRUE(load.load_game_fonts);
    // The folder holds no font picture: the font picture's own error.
    const Status built = load.load_game_fonts();
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().code, 0x80E48062u) << built.error().text;
    EXPECT_EQ(level.fonts.texture_kind, game_fonts_kind);
}

TEST_F(OwnedLevelLoad, TheSystemTexturesReloadOverTheScenesSlotTables) {
    LevelLoad load = owned_level_load(owners, level);
    ASSERT_TRUE(load.reload_system_textures);
    owners.scene->texture_slots.report.system_count = 0;
    const Status reloaded = load.reload_system_textures(level.progress);
    ASSERT_FALSE(reloaded.ok());
    EXPECT_EQ(reloaded.error().text, "no system textures, or more than the table has");
}

TEST_F(OwnedLevelLoad, TheRaceSetUpsWordsReachTheSharedRaceRecord) {
    Session& session = *owners.session;
    {
        namespace sc = settings_cell;
        auto settings = session.race.settings.write();
        const std::pair<std::size_t, std::uint32_t> words[] = {{sc::track, 31}, {sc::direction, 1}, {sc::rally, 2},
                                                               {sc::stage, 3}, {sc::game_mode, 1}, {sc::mipmapping, 1}};
        for (auto [at, value] : words) settings->set_u32(at, value);
        auto view = session.race.view.write();
        view->set_u32(view_cell::car_count, 3);
        view->set_u32(view_cell::players, 2);
        session::car_blocks_mut(session)->set_i32(2 * blocks::car_size + 48, 5);  // car 2's model
    }
    share_race_words(session);
    const auto shared = session.race_shared.read();
    const std::pair<std::size_t, std::uint32_t> shared_words[] = {
        {rs::track_number, 31}, {rs::course_direction, 1}, {rs::rally_number, 2}, {rs::stage_number, 3},
        {rs::game_mode, 1},     {rs::mipmapping, 1},       {rs::car_count, 3},    {rs::player_count, 2},
        {rs::car_model(2), 5},  {rs::car_model(0), 0}};
    for (auto [at, value] : shared_words) EXPECT_EQ(shared->u32(at), value) << "byte " << at;
}

TEST_F(OwnedLevelLoad, AMissingStageEndsTheLoadWithTheStagesText) {
    LevelLoad load = owned_level_load(owners, level);
    const Status loaded = loadlevel_init(load);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().text, stage_unreadable);
}

}  // namespace
}  // namespace zelk::race
