/*
 * Replay names sit in a table of 32-byte slots, and logging the highlighted one moves it into the
 * text entry line and into the game log. The fixture makes the var folder and starts the log
 * before a test runs, then starts it again on the way out, before its base cleans up. The tests
 * cover a name that moves, a row past the list, and a name with no closing zero.
 */
#include "race/replay/replay_naming.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../install/in_folder.hpp"
#include "logfile/game_log.hpp"

namespace zelk::logfile {
namespace {

class ReplayNaming : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        std::filesystem::create_directories(dir.path() / "var");
        set_log_enabled(true);
        set_log_level(1);
        start_log();
    }
    void TearDown() override {
        start_log();
        InFolder::TearDown();
    }
    std::string game_log() const {
        return std::filesystem::exists(dir.path() / "var/logfile.txt") ? read("var/logfile.txt") : "";
    }
    ReplaySlotNames names;
    TextEntryLine entry;
};

TEST_F(ReplayNaming, TheHighlightedNameMovesIntoTheTextEntry) {
    // The pair {4, 1} picks name 80: 4 x 20 rows + 1 - 1.
    ASSERT_TRUE(names.write_at(80 * 32, std::string_view("Finland run\0", 12), "t"));
    ASSERT_TRUE(log_write({4, 1}, names, entry));
    const auto line = *entry.read();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data() + 4)), "Finland run");
    EXPECT_EQ(line.data()[35], 1);
    for (std::size_t k = 0; k < 31; ++k) EXPECT_EQ(names.read()->data()[80 * 32 + k], 0);
    const std::string log = game_log();
    EXPECT_NE(log.find("getrepsaveslotname result= Finland run\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Backed up name= Finland run\r\n"), std::string::npos) << log;
}

TEST_F(ReplayNaming, RowsPastTheListChangeNothing) {
    EXPECT_TRUE(log_write({4, 20}, names, entry));
    // Starting again drops what the accepted row logged, so the empty log below speaks for the
    // refused row.
    start_log();
    auto past = log_write({4, 21}, names, entry);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "highlighted name past the list");
    EXPECT_EQ(game_log(), "");
}

TEST_F(ReplayNaming, ANameWithoutItsEndStopsTheProgram) {
    // The 32 letters fill the whole slot and leave no room for a closing zero.
    ASSERT_TRUE(names.write_at(0, std::string(32, 'x'), "t"));
    EXPECT_EXIT((void)log_write({0, 1}, names, entry), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zelk::logfile
