/*
 * Saves games into numbered slots and checks the bytes on disk, the refusal of a nameless player
 * and the way back from a failed write. The fixture builds new Owners for each test, fixes the
 * clock and fills one name entry and one slot row, so that the saved bytes are known beforehand.
 * Tests then change a player or a folder, call the save functions and compare the file, the shared
 * slot buffers and the log. A separate test takes game modes to their stored numbers and back.
 */
#include "saves/saved_games.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../install/in_folder.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "fatal/local_time.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::saves {
namespace {

namespace fs = std::filesystem;

class SavedGames : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        fs::create_directories("savedata/savegame");
        // The fixed time makes the packed time word at offset 12 predictable; TearDown takes the
        // clock away again because the setting outlives the fixture.
        os::set_local_clock([] { return std::optional<os::LocalTime>({2026, 12, 14, 9, 5, 0}); });
        // Names take 32 bytes each and are numbered from 1, so byte 64 is entry 3: (3 - 1) * 32.
        ASSERT_TRUE(names_store::write_names(owners->players->names, 64, std::string("Third"), "a default name").ok());
        set_row(7, "Stage seven");
    }
    void TearDown() override {
        os::set_local_clock(nullptr);
        InFolder::TearDown();
    }
    void set_row(std::uint32_t slot, std::string text) {
        // Padding to the whole 32-byte row clears a longer earlier name and gives row() its
        // closing zero, so the text must be shorter than 32.
        text.resize(32, '\0');
        ASSERT_TRUE(owners->saves->slots.savegame_names.write_at(slot * 32, text, "a test row").ok());
    }
    std::string row(std::uint32_t slot) {
        return std::string(reinterpret_cast<const char*>(owners->saves->slots.savegame_names.read()->data() + slot * 32));
    }
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    test::ProgramLog log;
};

// Choices 0 to 13 each have a fixed stored number; choice 14 carries any other number in its
// second field, so 17 and 0 survive the round trip.
TEST(GameModes, EveryStoredNumberComesBack) {
    const std::uint32_t stored[] = {24, 5, 8, 20, 4, 21, 22, 23, 9, 10, 11, 12, 13, 29};
    for (std::uint32_t choice = 0; choice < 14; ++choice) {
        EXPECT_EQ(stored_game_mode({choice, 0}), stored[choice]);
        EXPECT_EQ(game_mode_of(stored[choice]), (GameMode{choice, 0}));
    }
    EXPECT_EQ(stored_game_mode({14, 17}), 17u);
    EXPECT_EQ(game_mode_of(17), (GameMode{14, 17}));
    EXPECT_EQ(game_mode_of(0), (GameMode{14, 0}));
}

TEST_F(SavedGames, ASlotIsWrittenWithItsHeadPlayersAndDrivers) {
    system::owner::write(owners->players->players[1], [](PlayerRecord& r) { r.set_u32(24, 3); });
    SaveHead head;
    head.players = 2;
    head.stage = 4;
    head.game_mode = {13, 0};
    head.event_mode = 19;
    ASSERT_TRUE(save_slot(*owners, 7, head, {}).ok());
    auto bytes = [&] { return test::InFolder::dir.read("savedata/savegame/svgame07"); }();
    ASSERT_EQ(bytes.size(), 32768u);
    Image<32768> file;
    file.put_bytes(0, bytes);
    EXPECT_EQ(file.text(0).substr(0, 4), "Q7SG");
    EXPECT_EQ(file.u32(4), 0u);
    // Read low byte first these are 0x00051122, the 332066 that the slot name tests expect in an
    // accepted head.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<std::uint8_t>{0x22, 0x11, 0x05, 0x00}));
    // Year, month, day, hour and minute are packed from the top bits down; the word has no place
    // for seconds.
    EXPECT_EQ(file.u32(12), 2026u << 20 | 12u << 16 | 14u << 11 | 9u << 6 | 5u);
    EXPECT_EQ(file.text(16), "Stage seven");
    EXPECT_EQ(file.u32(48), 2u);
    EXPECT_EQ(file.u32(52), 4u);
    EXPECT_EQ(file.u32(64), 29u);
    EXPECT_EQ(file.u32(68), 19u);
    // Player 2 names entry 3: its packed record holds that entry's address, the live one keeps 3.
    EXPECT_EQ(file.u32(76 + 652 + 24), 0x755784u + 64);
    EXPECT_EQ(file.text(76 + 652 + 292), "Third");
    EXPECT_EQ(players_store::record(*owners, 1).u32(24), 3u);
    EXPECT_EQ(file.u32(76 + 24), 0x755784u);
    // Player records of 652 bytes start at 76, so four of them end at 76 + 4 * 652 = 2684, where
    // the 148-byte driver records begin.
    EXPECT_EQ(file.u32(2684 + 179 * 148), 179u);  // the drivers, slot 179's name entry
    EXPECT_FALSE(fs::exists("savedata/savegame/svgame07.tmp"));

    EXPECT_EQ(save_slot(*owners, 100, head, {}).error().text, "slot past the name list");
    ASSERT_TRUE(save_slot(*owners, 99, head, {}).ok());
    EXPECT_TRUE(fs::exists("savedata/savegame/svgame99"));
}

TEST_F(SavedGames, APlayerWithoutANameStopsTheSaveBeforeAnyWrite) {
    // Name numbers start at 1, so 0 names no entry and there is no address to pack.
    system::owner::write(owners->players->players[2], [](PlayerRecord& r) { r.set_u32(24, 0); });
    const SaveBuffer before = *owners->saves->slots.savegame_block.read();
    auto built = build_savegame(*owners, {}, {}, 0);
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().text, "a car has no pointer at +0x18: the original reads through null");
    EXPECT_TRUE(*owners->saves->slots.savegame_block.read() == before);
    // The slot writer ends the process on this error instead of returning it, so the call runs in
    // a death test's child process.
    EXPECT_EXIT(write_savegame_slot(*owners, 3, {}, {}), ::testing::ExitedWithCode(1), "");
}

TEST_F(SavedGames, AFailedWriteKeepsTheOldFileAndPutsTheOldNameBack) {
    // A folder where the file should be: the temporary cannot take its place.
    fs::create_directories("savedata/savegame/svgame07");
    const std::string kept = "Old name";
    // The row holds "Stage seven" here, so the old name can only come from the span passed in. Its
    // 8 bytes have no zero: without clearing the rest, the row would read "Old nameven".
    write_savegame_slot(*owners, 7, {}, std::span(reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()));
    EXPECT_EQ(row(7), "Old name");
    bool logged = false;
    for (const std::string& line : log.lines())
        logged |= line.find("saves: the saved game in slot 7 was not written") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(fs::exists("savedata/savegame/svgame07.tmp"));
}

}  // namespace
}  // namespace zelk::saves
