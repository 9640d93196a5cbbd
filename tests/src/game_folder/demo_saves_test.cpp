// The demo folder's saves as the game reads them: the best-times file fills the store, and the
// save code's gathering carries the two saved games, the set-up and player 1's best time. (Without
// the language's driver names, the drivers' times count as a player's here; the whole-program
// test sees them left out.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "owners/access.hpp"
#include "save_code/gather.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/test/demo_saves.hpp"
#include "zelk/test/stage_records.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

TEST(DemoSaves, TheGameReadsThemAndItsCodeCarriesThePlayersOnly) {
    const TempDir dir;
    for (const FolderFile& file : demo_saves()) {
        EXPECT_EQ(file.reader, FolderReader::saves) << file.path;
        dir.write(file.path, file.bytes);
    }
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    install::reset_directories();
    {
        files::scratch::ScratchArea scratch;
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        const StageRecordTable table = StageRecordTable::counting(36);
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        ASSERT_TRUE(saves::read_best_times_file(store, {table.first_66, table.record_66}).ok());
        EXPECT_TRUE(store.setup.read()->filled);

        const Result<saves::code::GatheredSaves> gathered = save_code::gather_save_code(*owners);
        ASSERT_TRUE(gathered.ok()) << gathered.error().text;
        ASSERT_TRUE(gathered.value().saved_games && gathered.value().set_ups && gathered.value().best);
        const auto& games = *gathered.value().saved_games;
        ASSERT_EQ(games.size(), 2u);
        EXPECT_EQ(games[0].slot, demo_game_slots[0]);
        EXPECT_EQ(games[1].slot, demo_game_slots[1]);
        ASSERT_EQ(gathered.value().set_ups->size(), 1u);
        EXPECT_EQ(gathered.value().set_ups->front().slot, demo_set_up_slot);
        const auto& best = gathered.value().best->best_times;
        const auto players = std::ranges::find_if(best, [](const saves::code::BestTimeRow& row) { return row.record[4] == 1; });
        ASSERT_NE(players, best.end());
        EXPECT_EQ(players->table, demo_player_time.image);
        EXPECT_EQ(players->list, demo_player_time.list);
        EXPECT_EQ(std::ranges::count_if(best, [](const saves::code::BestTimeRow& row) { return row.record[4] == 1; }), 1);
    }
    std::filesystem::current_path(before);
    install::reset_directories();
}

}  // namespace
}  // namespace zelk::test
