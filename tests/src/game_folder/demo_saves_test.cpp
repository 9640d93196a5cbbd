// The demo folder's saves as the game reads them: the best-times file fills the store, and the
// save code's gathering carries the two saved games, the set-up and player 1's best time. (Without
// the language's driver names, the drivers' times count as a player's here; the whole-program
// test sees them left out.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "owners/access.hpp"
#include "save_code/gather.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/screen_checks.hpp"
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

// The computer drivers are told from the players in the best-times file by their names: each row
// of a driver (named by its text id) stores the very name the demo language gives that id, and
// the 180 names are words of their own, none a placeholder and no two alike.
TEST(DemoSaves, TheBestTimesRowsOfTheDriversStoreTheLanguagesNamesForThem) {
    std::set<std::string> names;
    for (std::uint32_t d = 0; d < driver_name_count; ++d) {
        const std::string name = demo_message_shown(first_driver_name + d);
        EXPECT_FALSE(name.empty() || name.starts_with("Text ")) << d;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size_t{driver_name_count});

    const std::vector<FolderFile> saves = demo_saves();
    const auto file = std::ranges::find(saves, std::string("var/hst.dat"), &FolderFile::path);
    ASSERT_NE(file, saves.end());
    // Where a row keeps its driver's text id and its name, by the image's record size.
    struct RowLayout {
        std::size_t record, id_at, name_at, name_size;
    };
    constexpr RowLayout layouts[] = {{60, 0, 24, 32}, {80, 12, 32, 48}, {156, 12, 32, 48}};
    std::size_t driver_rows = 0;
    for (std::size_t image = 0; image < 6; ++image) {
        const BestImagePlace place = best_image_place(image);
        const auto layout = std::ranges::find(layouts, place.record, &RowLayout::record);
        ASSERT_NE(layout, std::end(layouts)) << image;
        for (std::size_t row = place.at; row + place.record <= place.at + place.size; row += place.record) {
            std::uint32_t id = 0;
            std::memcpy(&id, file->bytes.data() + row + layout->id_at, 4);
            if (id < first_driver_name || id >= first_driver_name + driver_name_count) continue;
            const char* stored = reinterpret_cast<const char*>(file->bytes.data() + row + layout->name_at);
            ASSERT_EQ(std::string(stored, strnlen(stored, layout->name_size)), demo_message_shown(id))
                << "image " << image << ", row at " << row;
            ++driver_rows;
        }
    }
    EXPECT_GT(driver_rows, 1000u);
}

}  // namespace
}  // namespace zelk::test
