// The Players page's race dump and data dump over the owners' car blocks and players store.
#include <gtest/gtest.h>

#include <array>

#include "dev_window/pages/players_dump.hpp"
#include "game_data/players_store.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::dev_window::players {
namespace {

// The owners are built once, on the first call, and shared by the later tests in the same run, so
// a test has to put back what it changes in them.
Owners& dump_owners() {
    static Owners& built = build_owners();
    return built;
}

class PlayersDump : public ::testing::Test {
  protected:
    // Each test starts from known records: field 0 holds 100 to 103 for players 0 to 3, and the
    // word at 336 holds 0xFFFFFFF0 plus the player, which read as signed is -16 for player 0.
    void SetUp() override {
        ASSERT_TRUE(page.made());
        for (std::uint32_t p = 0; p < 4; ++p) {
            kept[p] = players_store::record(owners, p);
            PlayerRecord record;
            record.set_u32(0, 100 + p);                // zxplayer
            record.set_u32(336, 0xFFFFFFF0u + p);      // LastLBoardPosA
            players_store::set_record(owners, p, record);
        }
        auto cars = session::car_blocks_mut(session);
        // The copy has to be taken before the loop below zeroes the word at offset 8 of each car,
        // or TearDown would put back the cleared blocks.
        kept_cars.assign(cars->bytes(0, blocks::CarBlocks::size).begin(), cars->bytes(0, blocks::CarBlocks::size).end());
        for (std::size_t c = 0; c < blocks::car_count; ++c) cars->set_u32(c * blocks::car_size + 8, 0);
    }
    void TearDown() override {
        for (std::uint32_t p = 0; p < 4; ++p) players_store::set_record(owners, p, kept[p]);
        session::car_blocks_mut(session)->put_bytes(0, kept_cars);
    }
    // Takes at most 32 bytes, the size of the room at offset 292. A shorter name leaves zeros
    // behind it, so nothing of an earlier name remains.
    void set_name(std::uint32_t p, std::initializer_list<std::uint8_t> bytes) {
        PlayerRecord record = players_store::record(owners, p);
        std::array<std::uint8_t, 32> room{};
        std::copy(bytes.begin(), bytes.end(), room.begin());
        record.put_bytes(292, room);
        players_store::set_record(owners, p, record);
    }
    void set_car(std::size_t car, std::size_t at, std::uint32_t value) {
        session::car_blocks_mut(session)->set_u32(car * blocks::car_size + at, value);
    }
    // Drains the source: each call of rows gives the next row, and an empty optional ends the
    // list.
    static std::vector<DumpRow> all_rows(const DumpRows& rows) {
        std::vector<DumpRow> list;
        while (auto row = rows()) list.push_back(*row);
        return list;
    }

    Owners& owners = dump_owners();
    // Has to stay declared after owners, since members are initialised in declaration order and
    // this one reads through it.
    Session& session = *owners.session;
    std::array<PlayerRecord, 4> kept;
    std::vector<std::uint8_t> kept_cars;
    PageFrame page;
};

TEST_F(PlayersDump, TheRaceDumpReadsEachCarsFields) {
    set_car(0, 8, 1);  // game over, tag 1
    set_car(1, 8, 2);
    set_car(1, 12, 7);
    session::car_blocks_mut(session)->set_u8(2 * blocks::car_size + 3394, 200);
    // All bits but the lowest set: -2 when the word is read as signed.
    set_car(3, 112, 0xFFFFFFFEu);
    const std::vector<DumpRow> rows = all_rows(race_dump_rows(session));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].name, "driver");
    EXPECT_EQ(rows[0].values[2], "200") << "the byte as 0..255";
    EXPECT_EQ(rows[4].name, "timetaken");
    EXPECT_EQ(rows[4].values[3], "-2");
    const DumpRow& game_over = rows[6];
    EXPECT_EQ(game_over.name, "gameoverflag");
    // The word at 8 picks the case: 1 in car 0 gives -2, 2 in car 1 gives the word at 12, here 7,
    // and the 0 that SetUp left in the other six gives -1.
    EXPECT_EQ(game_over.values, (std::vector<std::string>{"-2", "7", "-1", "-1", "-1", "-1", "-1", "-1"}));
}

TEST_F(PlayersDump, TheDataDumpBeginsWithItsFirstRowThenTheFiftyOneFields) {
    const std::vector<DumpRow> rows = all_rows(data_dump_rows([&] { return name_store_row(owners); }, owners));
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows[0].name, "NameStore");
    EXPECT_EQ(rows[1].name, "zxplayer");
    EXPECT_EQ(rows[1].values, (std::vector<std::string>{"100", "101", "102", "103"}));
    EXPECT_EQ(rows[51].name, "LastLBoardPosA");
    EXPECT_EQ(rows[51].values[0], "-16");
    // With no first-row source the dump is the 51 fields alone.
    EXPECT_EQ(all_rows(data_dump_rows(nullptr, owners)).size(), 51u);
}

TEST_F(PlayersDump, NamesAreCutAtTheirRoomAndIllFormedBytesReplaced) {
    set_name(0, {0x41, 0xFF, 0x42});
    // Exactly 32 characters, so the room has no zero to end the name and the reader has to stop at
    // its size.
    std::initializer_list<std::uint8_t> full = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k',
                                                'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
                                                'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5'};
    set_name(1, full);
    // A zero in front ends the name at once, whatever follows it.
    set_name(2, {0, 'x'});
    // 0xFF can't occur in UTF-8 and comes out as the three bytes of U+FFFD. The literal is split
    // because B is a hex digit and would be taken into the \xBD escape.
    EXPECT_EQ(name_store_text(0, owners), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(name_store_text(1, owners), "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(name_store_text(2, owners), "");
}

TEST_F(PlayersDump, TheTablesHaveAHeaderLineOfTheirColumns) {
    const std::string text = page.frame([&] { draw_players_page(owners, session); });
    ImGuiWindow* window = ImGui::FindWindowByName("Page");
    // A table's id is its label hashed with the window's id as seed, so this finds a table only if
    // it was drawn directly in that window, with no other id pushed.
    const ImGuiTable* cars = ImGui::TableFindByID(ImHashStr("cars", 0, window->ID));
    const ImGuiTable* players = ImGui::TableFindByID(ImHashStr("players", 0, window->ID));
    ASSERT_NE(cars, nullptr);
    ASSERT_NE(players, nullptr);
    // One column for the row names and one for each of the 8 cars; the players' table has 1 + 4.
    EXPECT_EQ(cars->ColumnsCount, 9);
    EXPECT_EQ(players->ColumnsCount, 5);
    for (std::string_view part : {"car", "player", "NameStore", "zxplayer", "LastLBoardPosA", "gameoverflag"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // zxplayer contains "player" too, but its row comes after NameStore, so that match alone would
    // not pass.
    EXPECT_LT(text.find("player"), text.find("NameStore"));
}

TEST_F(PlayersDump, AClippedTableAsksForNoRow) {
    std::size_t asked = 0;
    const DumpRows counting = [&]() -> std::optional<DumpRow> {
        ++asked;
        return std::nullopt;
    };
    const auto folded = [&] {
        // A folded window draws none of its items (once it is no longer new and being measured).
        ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
        ImGui::Begin("Folded");
        draw_dump_table("cars", 8, "car", counting);
        ImGui::End();
    };
    page.frame(folded);
    // Drops what the first frame may have asked for while the window was still new.
    asked = 0;
    page.frame(folded);
    EXPECT_EQ(asked, 0u);
    page.frame([&] { draw_dump_table("cars", 8, "car", counting); });
    EXPECT_EQ(asked, 1u) << "a drawn table asks until none";
}

TEST_F(PlayersDump, TheLogTakesBothDumpsInTheirOrder) {
    set_name(3, {'Z', 'e', 'd'});
    race::owner_shared::game_mode.set(session, 3);
    set_car(7, 8, 2);
    set_car(7, 12, 44);
    const std::vector<std::string> lines = dump_log_lines(owners, session);
    ASSERT_EQ(lines.size(), 277u);
    EXPECT_EQ(lines[0], "DATA DUMP OF PLAYER 1");
    EXPECT_EQ(lines[1], "zxplayer: 100");
    EXPECT_EQ(lines[51], "LastLBoardPosA: -16");
    EXPECT_EQ(lines[53], "DATA DUMP OF PLAYER 2");
    // The name closes a player's block here, while in the table it is the first row.
    EXPECT_EQ(lines[4 * 53 - 1], "NameStore: Zed");
    EXPECT_EQ(lines[212], "morvagmode: 3");
    EXPECT_EQ(lines[213], "car 1");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the driver's value open.
    EXPECT_EQ(lines[214].rfind("driver: ", 0), 0u);
    EXPECT_EQ(lines[269], "car 8");
    EXPECT_EQ(lines[276], "gameoverflag: 44");
    // TearDown puts back only the records and car blocks, so the mode is reset here.
    race::owner_shared::game_mode.set(session, 0);

    test::ProgramLog log;
    page.press({"Write both dumps to the log"}, [&] { draw_players_page(owners, session); });
    EXPECT_EQ(log.lines().size(), 277u);
}

}  // namespace
}  // namespace zelk::dev_window::players
