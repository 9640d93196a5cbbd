// The split race's notices read as words: a single rally of two, three and four players on one
// screen, started from the main menu ("2 split", "3 split", "4 split", each player's car as it
// comes, the first stage), and F2 struck through every arrangement of the views the race offers
// (two for two players, four for three, three for four). A second after each F2 the screen is
// read by tesseract three ways (as it is, its grey negated, its blue plane alone, for the notices'
// yellow ink over the sky): no reading holds a numbered placeholder ("Text 296"), and with two
// players the views' layout notice is read. (Its texts were missing from the language, so the
// race drew "Text 296", then "Text 295", over both views.)
#include "walked_game.hpp"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zelk::test {
namespace split_notices_walk_test {

struct NoticesCase {
    std::uint32_t players;
    std::uint32_t item;          // the players screen's item (counted from 0: "1 player")
    std::uint32_t arrangements;  // how many F2 strikes go round the views' arrangements
};

class SplitNoticesWalk : public ::testing::TestWithParam<NoticesCase> {};

// The grab's every pixel turned by `turn` (a pixel in, a grey level out), as a grey picture.
template <typename Turn>
ScreenGrab turned(const ScreenGrab& grab, Turn turn) {
    ScreenGrab out = grab;
    for (std::uint32_t& p : out.pixels) {
        const std::uint32_t level = turn(p) & 0xFF;
        p = level << 16 | level << 8 | level;
    }
    return out;
}

// The three readings of a grab: as it is, its grey negated and its blue plane.
std::vector<std::string> readings(const PlayedGame& game, const ScreenGrab& grab, const std::filesystem::path& folder) {
    const ScreenGrab negated = turned(grab, [](std::uint32_t p) {
        return 255 - ((3 * (p >> 16 & 0xFF) + 6 * (p >> 8 & 0xFF) + (p & 0xFF)) / 10);
    });
    const ScreenGrab blue = turned(grab, [](std::uint32_t p) { return p & 0xFF; });
    std::vector<std::string> read;
    for (const ScreenGrab* g : {&grab, &negated, &blue}) read.push_back(screen_words(game, *g, folder).value_or(""));
    return read;
}

TEST_P(SplitNoticesWalk, EveryViewsArrangementStruckWithF2ShowsNoNumberedText) {
    const NoticesCase c = GetParam();
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    for (std::uint32_t k = 0; k < c.item; ++k) WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    for (std::uint32_t p = 1; p < c.players; ++p) WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    // Past the count-down's notice, the race under way.
    WALK(walk.wait("replay check: recording, clock 1000:"));
    std::string numbered, layout_notices;
    for (std::uint32_t strike = 0; strike < c.arrangements; ++strike) {
        WALK(walk.press("F2", "race::hot_keys: key 1.0 taken"));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::string why;
        const std::optional<ScreenGrab> shot = snapshot(*run.game, run.folder.path(), &why);
        ASSERT_TRUE(shot) << why << "\n" << run.log();
        for (const std::string& words : readings(*run.game, *shot, run.folder.path())) {
            for (const std::string& placeholder : numbered_placeholders(words))
                numbered += fmt::format("F2 {}: {}\n", strike + 1, placeholder);
            if (words.find("Views") != std::string::npos) layout_notices += fmt::format("F2 {}\n", strike + 1);
        }
    }
    EXPECT_EQ(numbered, "") << "numbered texts over the split views";
    if (c.players == 2) {
        EXPECT_NE(layout_notices, "") << "no views' layout notice read after any F2";
    }
}

INSTANTIATE_TEST_SUITE_P(Players, SplitNoticesWalk,
                         ::testing::Values(NoticesCase{2, 1, 2}, NoticesCase{3, 5, 4}, NoticesCase{4, 6, 3}),
                         [](const ::testing::TestParamInfo<NoticesCase>& info) {
                             return std::to_string(info.param.players) + "SplitPlayers";
                         });

}  // namespace split_notices_walk_test
}  // namespace zelk::test
