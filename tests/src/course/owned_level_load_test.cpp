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
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;

class OwnedLevelLoad : public test::GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        owners.scene->path_texts = owners::build_path_texts();
        owners.scene->system_textures.texts = owners.scene->path_texts;
        race::owner_shared::settings::write(*owners.session)->set_u32(rs::track, 7);
        auto view = race::owner_shared::race_view::write(*owners.session);
        view->set_u32(view_cell::players, 1);
        view->set_u32(view_cell::car_count, 1);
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
    EXPECT_EQ(load.window, &owners.system->window_record);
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

TEST_F(OwnedLevelLoad, AMissingStageEndsTheLoadWithTheStagesText) {
    LevelLoad load = owned_level_load(owners, level);
    const Status loaded = loadlevel_init(load);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().text, stage_unreadable);
}

}  // namespace
}  // namespace zelk::race
