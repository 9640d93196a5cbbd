// The arcade's grid as a player sees it in the countdown, on the demo folder: the level launched
// from the command line (its race's random words from a fixed seed, so that the same computer cars
// are drawn for it every run), the player's view the one his options keep. Every demo car carries,
// in a part the car screens turn, a box that the race lifts some 7 m over the car and leaves out
// (the parts a car's drawing word allows; a player's car's morph holds it inside the body too).
// Above the horizon the sky shows no computer car's paint (once, a box painted like each computer
// car hung there, the computer cars unmorphed), while the computer cars stand painted on the road.
// The same launch with `--gearbox automatic` over options that keep a manual box drives off with
// the accelerator held from the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "walked_game.hpp"
#include "zelk/demo/stage_pictures.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace arcade_grid_walk_test {

using Paint = std::array<std::uint8_t, 3>;

// The arcade level's launch: its seed gives the race's second and third computer cars models whose
// paints the sky cannot show (the first is the arcade seed's own).
const std::vector<std::string> arcade_launch{"--mode", "arcade", "--seed", "7"};

// The computer cars' models as the race's set-up logged them ("p1 17 power 0" after the
// "SETUPARCADECARS" heading's seed line, then p2 and p3).
std::vector<int> computer_car_models(const std::string& game_log) {
    std::vector<int> models;
    const std::size_t heading = game_log.rfind("SETUPARCADECARS");
    if (heading == std::string::npos) return models;
    std::istringstream lines(game_log.substr(heading));
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // the seed and the player's car
    for (int k = 0; k < 3 && std::getline(lines, line); ++k) {
        std::istringstream words(line);
        std::string label;
        int model = -1;
        if (words >> label >> model) models.push_back(model);
    }
    return models;
}

// The paints of those models that nothing else above the road is drawn in: neither a grey (the
// white and black of the paints, the clouds, the countdown's digits) nor near a colour of the sky or
// the hills.
constexpr int paint_step = 40;
bool telling(const Paint& paint) {
    const int high = std::max({paint[0], paint[1], paint[2]}), low = std::min({paint[0], paint[1], paint[2]});
    if (high - low <= 2 * paint_step) return false;
    std::vector<std::uint32_t> scenery(demo::sky_bands.begin(), demo::sky_bands.end());
    scenery.insert(scenery.end(), demo::cloud_colours.begin(), demo::cloud_colours.end());
    scenery.insert(scenery.end(), demo::hill_colours.begin(), demo::hill_colours.end());
    for (const std::uint32_t colour : scenery)
        if (car_paint_at(colour, paint, paint_step + 8)) return false;
    return true;
}
std::vector<Paint> telling_paints(const std::vector<int>& models) {
    const auto paints = demo_car_paints();
    std::vector<Paint> told;
    for (const int model : models)
        for (const Paint& paint : paints.at(static_cast<std::size_t>(model)))
            if (telling(paint)) told.push_back(paint);
    return told;
}

std::uint32_t painted(const ScreenGrab& shot, const PictureRect& area, const std::vector<Paint>& paints) {
    std::uint32_t count = 0;
    for (const Paint& paint : paints) count += paint_count(shot, area, paint, paint_step);
    return count;
}

// Of the 800 x 600 picture: the sky over the grid in a chase view, under the stage bar and the view
// strips, over the horizon (the lifted boxes hung in it); and the road between the HUD's dial and
// map, where the grid's cars stand.
constexpr PictureRect sky_over_grid{190, 72, 800, 240}, road_of_grid{190, 250, 620, 600};
constexpr std::uint32_t cars_on_the_road = 20, stray_pixels = 6;

// The folder's options with player 1's `key` (a "{key = ..." of his inline table) given another
// value.
void keep_for_player_1(const TempDir& folder, const std::string& key, const std::string& value) {
    const std::filesystem::path options = folder.path() / "var/zelk.toml";
    std::string text = file_text(options);
    const std::string table = "players.player_1 = {";
    const std::size_t at = text.find(table);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t from = text.find(key + " = ", at), to = text.find_first_of(",}", from);
    ASSERT_LT(from, text.find('\n', at)) << key << " in " << text.substr(at, text.find('\n', at) - at);
    text.replace(from, to - from, key + " = " + value);
    std::ofstream(options, std::ios::binary | std::ios::trunc) << text;
}

// The three chase views (4 is the demo player's own), each a view the options keep and the race
// starts in.
class ArcadeGridViews : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ArcadeGridViews, NoBoxHangsOverTheComputerCarsInTheCountdown) {
    const std::uint32_t view = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    ASSERT_NO_FATAL_FAILURE(keep_for_player_1(run.folder, "view", std::to_string(view)));
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), arcade_launch, run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    WALK(walk.wait("menu::arcade_next_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    const std::vector<int> models = computer_car_models(file_text(run.folder.path() / "var/logfile.txt"));
    ASSERT_EQ(models.size(), 3u) << file_text(run.folder.path() / "var/logfile.txt");
    const std::vector<Paint> paints = telling_paints(models);
    ASSERT_FALSE(paints.empty()) << "the seed draws no computer car the sky could tell";
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot_until(
        *run.game, run.folder.path(),
        [&](const ScreenGrab& g) { return painted(g, road_of_grid, paints) >= cars_on_the_road; }, &why);
    ASSERT_TRUE(shot) << why << "\n" << run.log();
    EXPECT_GE(painted(*shot, road_of_grid, paints), cars_on_the_road) << "no computer car on the road in view " << view;
    EXPECT_LE(painted(*shot, sky_over_grid, paints), stray_pixels)
        << "a computer car's paint over the horizon in view " << view << " (models " << fmt::format("{}", fmt::join(models, " "))
        << ")";
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

INSTANTIATE_TEST_SUITE_P(Views, ArcadeGridViews, ::testing::Values(4u, 5u, 6u));

// The gearbox the command line names over the one the options keep (the options' gearing: 0
// manual, 2 automatic), and whether the arcade's car then drives off with the accelerator held
// from the countdown on (the manual box waits in neutral for a gear).
struct GearboxCase {
    const char* gearbox;
    const char* kept;
    bool drives_off;
};

class ArcadeGearbox : public ::testing::TestWithParam<GearboxCase> {};

TEST_P(ArcadeGearbox, TheCommandLinesGearboxIsTheCarsInTheArcade) {
    const GearboxCase c = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    ASSERT_NO_FATAL_FAILURE(keep_for_player_1(run.folder, "gearing", c.kept));
    std::vector<std::string> launch = arcade_launch;
    launch.insert(launch.end(), {"--gearbox", c.gearbox});
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), launch, run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    const std::string accelerator = player_keys(run.folder.path(), 0)[accelerate_key];
    WALK(walk.wait("menu::arcade_next_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(walk.hold(accelerator));
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.release(accelerator));
    const CheckedCar car = checked_car(run.log(), 1000, 0);
    ASSERT_TRUE(car.read) << run.log();
    if (c.drives_off) {
        EXPECT_GE(car.gear, 1) << run.log();
        EXPECT_GT(car.speed, 1.0f) << run.log();
    } else {
        EXPECT_EQ(car.gear, 0) << run.log();
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

INSTANTIATE_TEST_SUITE_P(Switch, ArcadeGearbox,
                         ::testing::Values(GearboxCase{"automatic", "0", true}, GearboxCase{"manual", "2", false}),
                         [](const ::testing::TestParamInfo<GearboxCase>& info) { return std::string(info.param.gearbox); });

}  // namespace arcade_grid_walk_test
}  // namespace zelk::test
