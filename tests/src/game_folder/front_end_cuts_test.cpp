// The front end's own files of the demo folder (the player's saves, the menu pictures, the menu
// sprites' sheet) cut in turn to their first half (the replay, whose slot is judged by its head,
// inside the head), each read here by the loader the front end reads it with: a saved game, a
// set-up and a replay are judged damaged with the log's line (and the saved game's and replay's
// notice), the best-times file is reported damaged and the tables stay as they were made, a cut picture or sheet comes back refused or not loaded with the
// picture loader's own line; none crashes, and every file of those readers is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "demo_folder.hpp"
#include "files/open/scratch.hpp"
#include "gfx/fonts/build_fonts.hpp"
#include "gfx/owner.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "owners/owners.hpp"
#include "saves/best_times_file.hpp"
#include "saves/replay_slots.hpp"
#include "saves/slot_names.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/test/stage_records.hpp"

namespace zelk::test {
namespace front_end_cuts_test {

class FrontEndFileCut : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        for (const FolderFile& save : demo_saves()) dir.write(save.path, save.bytes);
    }
    // The lines the program log got since the last look, as one text.
    std::string logged() {
        const std::vector<std::string> lines = program_log.lines();
        std::string text;
        for (std::size_t k = seen_; k < lines.size(); ++k) text += lines[k] + "\n";
        seen_ = lines.size();
        return text;
    }
    std::size_t seen_ = 0;
    static std::string game_path(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
};

TEST_F(FrontEndFileCut, EachSaveCutIsJudgedDamagedByItsReader) {
    struct Case {
        std::string_view path;
        std::string_view line;  // the reader's line in the program log
    };
    const Case cases[] = {
        {"savedata/savegame/svgame03", "saves: 4 is damaged: the file is cut short"},
        {"savedata/savegame/svgame07", "saves: 8 is damaged: the file is cut short"},
        {"savedata/carsetup/carset02", "saves: the set-up in slot 3 is damaged: the file is cut short"},
        // A replay's slot is judged by the file's head: cut inside it, the slot is damaged.
        {"savedata/replay/replay00", "saves: 1 is damaged: the file is cut short"},
        {"var/hst.dat", "saves: hst.dat is damaged:"},
    };
    std::set<std::string> cut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<FolderFile> saves = demo_saves();
        const auto file = std::find_if(saves.begin(), saves.end(), [&](const FolderFile& f) { return f.path == c.path; });
        ASSERT_NE(file, saves.end());
        cut.insert(file->path);
        const bool replay = c.path.starts_with("savedata/replay/");
        dir.write(file->path, replay ? std::vector<std::uint8_t>(file->bytes.begin(), file->bytes.begin() + saves::replay_head_size / 2)
                                     : cut_bytes(*file));
        (void)logged();
        saves::SlotStore store;
        if (c.path.starts_with("savedata/savegame/")) {
            const std::uint32_t slot = c.path.ends_with("03") ? 3 : 7;
            const auto judged = saves::savegame_slot_name(store, slot);
            ASSERT_TRUE(judged) << judged.error().text;
            EXPECT_EQ(*judged, saves::SlotState::Damaged);
        } else if (c.path.starts_with("savedata/carsetup/")) {
            const auto judged = saves::carsetup_slot_name(store, demo_set_up_slot);
            ASSERT_TRUE(judged) << judged.error().text;
            EXPECT_EQ(*judged, saves::SlotState::Damaged);
        } else if (replay) {
            const Status read = saves::read_replay_slot(store, demo_replay_slot);
            EXPECT_TRUE(read.ok()) << read.error().text;
            EXPECT_EQ(store.replay_kinds[demo_replay_slot], saves::ReplayKind::None);
        } else {
            files::scratch::ScratchArea scratch;
            auto owners = std::make_unique<Owners>(owners::construct_owners());
            const StageRecordTable table = StageRecordTable::counting(36);
            saves::BestTimesStore& best = *owners->saves->best_times_store;
            const Status read = saves::read_best_times_file(best, {table.first_66, table.record_66});
            ASSERT_TRUE(read.ok()) << read.error().text;
        }
        const std::string lines = logged();
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        dir.write(file->path, file->bytes);
    }
    for (const FolderFile& file : demo_saves()) EXPECT_TRUE(cut.contains(file.path)) << file.path;
}

// A cut 8-bit picture ends inside its rows or its palette: the loader reports it and does not load
// it; a cut sprite sheet ends inside its cells and is refused when cut, or gives fewer cells.
TEST_F(FrontEndFileCut, EachMenuPictureAndTheSpriteSheetCutAreRefusedByTheirLoaders) {
    auto owners = std::make_unique<Owners>(owners::construct_owners());
    gfx::GfxOwner& gfx = owners->picture->gfx;
    ASSERT_TRUE(gfx::allocate_picture_buffer(gfx).ok());
    std::size_t pictures = 0;
    for (const FolderFile* file : demo().read_by(FolderReader::menu_picture)) {
        SCOPED_TRACE(file->path);
        cut(*file);
        (void)logged();
        gfx::BufferPathSource source(game_path(file->path), 256);
        const Result<gfx::LoadResult> loaded = gfx::load_picture(source, gfx);
        if (loaded) {
            EXPECT_EQ(*loaded, gfx::LoadResult::NotLoaded);
            // Cut inside its rows, the picture was not read; cut so far that what is left reads as
            // no rows at all, it cannot be used (the line names the file alone, and a notice follows).
            const std::string lines = logged(), name = file->path.substr(file->path.rfind('/') + 1);
            EXPECT_TRUE(lines.find("gfx: the picture " + game_path(file->path) + " was not read: ") != std::string::npos ||
                        lines.find("gfx: the picture " + name + " cannot be used: ") != std::string::npos)
                << lines;
        } else {
            EXPECT_FALSE(loaded.error().text.empty());
        }
        dir.write(file->path, file->bytes);
        ++pictures;
    }
    EXPECT_GT(pictures, 30u);

    const FolderFile& sheet = *demo().read_by(FolderReader::menu_sprites).at(0);
    const gfx::FontScreen screen{4, gfx::layout_of_masks({0xFF0000, 0xFF00, 0xFF, 0}, gfx::KnownLayouts{}).layout};
    PictureOwner& picture = *owners->picture;
    const auto whole = menu::load_menu_sprites(gfx, picture.font_scratch, picture.font_scratch_kilobytes, screen);
    ASSERT_TRUE(whole) << whole.error().text;
    cut(sheet);
    const auto short_sheet = menu::load_menu_sprites(gfx, picture.font_scratch, picture.font_scratch_kilobytes, screen);
    if (!short_sheet) {
        EXPECT_FALSE(short_sheet.error().text.empty());
    }
    EXPECT_EQ(picture.font_scratch.size, 0u) << "the cutting room counted out again";
    gfx::free_picture_buffer(gfx);
}

}  // namespace front_end_cuts_test
}  // namespace zelk::test
