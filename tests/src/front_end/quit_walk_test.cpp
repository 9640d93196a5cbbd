// Leaving the game as a player does: Escape on the main menu, Left to its question's "yes" and
// Return; the front end ends, the game log holds its end and the four players' names, and the
// program ends by itself with 0.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace quit_walk_test {

TEST(QuitWalk, EscapeLeftAndReturnEndTheProgramWithZero) {
    START_WALK(run);
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    // The game log's lines end with CR LF.
    const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
    const std::size_t finished = game_log.find("BEV: Finished GB_Front\r\n");
    ASSERT_NE(finished, std::string::npos) << game_log;
    // The four players' names follow, a line each (the demo language's names).
    std::string names;
    for (std::uint32_t p = 0; p < 4; ++p) names += fmt::format("Text {}\r\n", 396 + p);
    EXPECT_EQ(game_log.substr(finished + 24, names.size()), names) << game_log;
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace quit_walk_test
}  // namespace zelk::test
