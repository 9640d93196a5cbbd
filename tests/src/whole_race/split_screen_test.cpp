// The split screen of a launched race: with two, three and four players (`--players`) each
// player's view is drawn in its own rectangle of the screen, two beside each other, one above two,
// or two by two, and every view's edge shows where the rectangles meet; one player's view fills
// the screen. Two players beside each other each see their own HUD and the car they follow. The
// third and fourth players' map textures are made by the level load, so those races start at
// all. On a 640 x 480 screen, played on a virtual display, the split layout's key
// moves two players' views from beside each other to one above the other, and the frame rate
// asked for in the settings is shown over the race.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/stage_colours.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace {

// The kept frame of a race of `players`.
Frame frame_of_players(const char* players) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun run = run_program(
        dir.path(), {"--stage", demo.stage_switch, "--car", demo.car_switch, "--players", players, "--then", "quit"},
        launched_run_options(30));
    EXPECT_EQ(run.exit_code, 0) << players << " players: " << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path());
}

TEST(WholeRaceSplitScreen, EachPlayersViewLiesInItsRectangleOfTheScreen) {
    struct Case {
        const char* players;
        bool upper_columns, lower_columns, middle_rows;  // where the views' edges meet
    };
    const Case cases[] = {
        {"1", false, false, false},
        {"2", true, true, false},   // beside each other: 0..399 and 400..799
        {"3", false, true, true},   // one above two
        {"4", true, true, true},    // two by two
    };
    // Below the stage bar: the columns 399 and 400 in the upper and the lower half, the rows 299
    // and 300 across the screen.
    const Box upper{"the upper half's middle columns", 399, 40, 401, 290};
    const Box lower{"the lower half's middle columns", 399, 310, 401, 600};
    const Box middle{"the middle rows", 0, 299, 800, 301};
    for (const Case& c : cases) {
        const Frame frame = frame_of_players(c.players);
        for (const auto& [box, meet] : {std::pair{upper, c.upper_columns}, std::pair{lower, c.lower_columns},
                                        std::pair{middle, c.middle_rows}}) {
            const double share = share_in(frame, box, black);
            if (meet) EXPECT_GT(share, 0.95) << c.players << " players, " << box.piece;
            else EXPECT_LT(share, 0.05) << c.players << " players, " << box.piece;
        }
    }
}

// Two players beside each other on the 800 x 600 screen: each player's half shows the HUD pieces
// from the HUD sheets and the back of the car it follows (the demo folder's players watch from the
// chase view and see the whole HUD), the second player's the first's moved across by the 401
// columns that the two-player layout sets the second player's pieces right of the first's. The
// sky over each half's middle, clear of the pieces, shows none of the sheets.
TEST(WholeRaceSplitScreen, EachOfTwoPlayersBesideSeesItsOwnHudAndCar) {
    constexpr int second = 401;
    const Box pieces[] = {
        {"the main time", 38, 82, 168, 96}, {"the rev dial", 45, 500, 100, 552},
        {"the gear", 12, 552, 38, 588},     {"the map's frame", 312, 480, 338, 485},
    };
    const Box sky_middle{"the sky over the view's middle", 100, 130, 300, 250};
    const Box car_back{"the car's back", 90, 320, 210, 460};
    const Frame frame = frame_of_players("2");
    const auto& paint = demo_folder().car_paint;
    for (const int player : {0, 1}) {
        SCOPED_TRACE(player == 0 ? "the first player" : "the second player");
        const auto moved = [&](const Box& box) {
            return Box{box.piece, box.x0 + player * second, box.y0, box.x1 + player * second, box.y1};
        };
        for (const Box& box : pieces) EXPECT_GT(share_in(frame, moved(box), hud_face), 0.3) << box.piece;
        EXPECT_EQ(share_in(frame, moved(sky_middle), hud_face), 0.0) << sky_middle.piece;
        for (const auto& colour : paint) EXPECT_GT(paint_share(frame, moved(car_back), colour), 0.12) << car_back.piece;
    }
}

// A pixel of the demo stage's sky (its bands of blue and its clouds).
bool sky(const Rgb& rgb) {
    return sky_pixel(rgb);
}

// Where the two views of a race on a 640 x 480 screen lie. Beside each other (0..319 and 320..639
// wide): the black line where they meet on column 320 below the stage bar and none across the
// views, and each view's sky in its upper half, the ground under it. One above the other (0..239
// and 240..479 high): no line down the middle and, unless the players' stage bar lies over it
// there, the line on row 240, and each view's sky from 60 rows under its top edge, the lower
// one's under the line (right of the second player's time block, which the layout sets lower in
// its view than the first player's in the upper one). Each view's own middle is drawn.
struct TwoViews {
    bool beside;         // else one above the other
    bool bar_over_line;  // views one above the other: the stage bar is drawn across the middle
};
::testing::AssertionResult two_views_lie(const Frame& frame, const TwoViews& views) {
    if (frame.width != 640 || frame.height != 480)
        return ::testing::AssertionFailure() << "a picture of " << frame.width << " x " << frame.height;
    // A box whose pixels are nearly all (`most`), or nearly none, of a kind; a view's middle is
    // drawn when less than half of it is black.
    struct Share {
        Box box;
        bool (*kind)(const Rgb&);
        bool most;
    };
    const Box column{"the middle column", 320, 40, 321, 480};
    std::vector<Share> shares;
    if (views.beside) {
        shares = {{column, black, true},
                  {{"the middle rows", 0, 239, 640, 241}, black, false},
                  {{"the first view's sky", 0, 100, 320, 200}, sky, true},
                  {{"the second view's sky", 320, 100, 640, 200}, sky, true},
                  {{"the views' ground", 0, 360, 640, 480}, sky, false}};
    } else {
        shares = {{column, black, false},
                  {{"the upper view's sky", 0, 60, 640, 100}, sky, true},
                  {{"the lower view's sky", 160, 300, 640, 340}, sky, true}};
        if (!views.bar_over_line) shares.push_back({{"the middle row", 0, 240, 640, 241}, black, true});
    }
    const Box middles[2][2] = {{{"the first view's middle", 0, 119, 640, 121}, {"the second view's middle", 0, 359, 640, 361}},
                               {{"the first view's middle", 159, 40, 161, 480}, {"the second view's middle", 479, 40, 481, 480}}};
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto fail = [&](const Share& s, double share) {
        if (result) result = ::testing::AssertionFailure() << (views.beside ? "beside" : "above") << ":";
        result << " " << s.box.piece << " is " << share << (s.kind == sky ? " sky;" : " black;");
    };
    for (const Share& s : shares) {
        const double share = share_in(frame, s.box, s.kind);
        if (s.most ? share <= 0.95 : share >= 0.05) fail(s, share);
    }
    for (const Box& middle : middles[views.beside ? 1 : 0]) {
        const double share = share_in(frame, middle, black);
        if (share >= 0.5) fail({middle, black, false}, share);
    }
    return result;
}

// The frame rate's "fps: " at (400, 4) of the race's screen, as the stamp of its typeface inks it:
// every pixel the stamp inks differs from the backdrop (the pixel two left of it), every other
// pixel of its box and of the rows above and below it is the backdrop's (its number follows it).
::testing::AssertionResult rate_shown(const ScreenGrab& shot, const TextStamp& fps) {
    const std::int32_t x0 = 400 + fps.left, y0 = 4 + fps.top;
    const auto w = static_cast<std::int32_t>(fps.width), h = static_cast<std::int32_t>(fps.height);
    if (x0 < 2 || y0 < 1 || x0 + w > static_cast<std::int32_t>(shot.width) ||
        y0 + h + 1 > static_cast<std::int32_t>(shot.height))
        return ::testing::AssertionFailure() << "a picture of " << shot.width << " x " << shot.height;
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        return shot.at(static_cast<std::uint32_t>(x0 + x), static_cast<std::uint32_t>(y0 + y));
    };
    // The fonts' glyphs are smoothed and each glyph's box carries its dark top row, so over the
    // race's own picture the rest of the box is not one backdrop colour: nearly every inked pixel
    // of the stamp must show ink, and at least a quarter of the rest of its box the backdrop.
    const std::uint32_t backdrop = pixel(-2, 0);
    std::size_t inked = 0, clear = 0, unshown = 0, stray = 0;
    for (std::int32_t y = -1; y <= h; ++y)
        for (std::int32_t x = -2; x < w; ++x) {
            const bool inside = y >= 0 && y < h && x >= 0;
            const bool ink = inside && fps.inked(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const bool drawn = pixel(x, y) != backdrop;
            (ink ? inked : clear) += 1;
            if (ink && !drawn) ++unshown;
            if (!ink && drawn) ++stray;
        }
    if (inked > 0 && unshown * 10 <= inked && stray * 4 <= clear * 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no frame rate: " << unshown << " of the stamp's " << inked
                                         << " inked pixels unshown, " << stray << " of " << clear << " others inked";
}

// The race's screen mode of 640 x 480 in the options (the menus' 800 x 600 beside it), played on
// a virtual display: the two players' views start beside each other, the split layout's key (F2)
// puts them one above the other with the stage bar across the middle, and the stage bar's key
// (F5) takes the bar away from over the line where they meet, as the game's own screenshots
// (keypad 0) show. Each key is struck alone and the shots are taken once the program log says the
// race took it: a hot key acts once a turn, and the screenshot key struck in the same turn would
// lose one of the two. The settings ask for
// the frame rate, which the race draws over its frame once it has measured one.
TEST(WholeRaceSplitScreen, TwoPlayersOnA640By480ScreenSitBesideThenAboveByTheLayoutKey) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::app)
        << "display.menu_mode = 3282946\ndisplay.race_mode = 3282945\n";
    // The frame rate shown over the race: "fps: " and its number at (400, 4) in the race's typeface.
    std::ofstream(dir.path() / "var/tov.cfg", std::ios::binary | std::ios::app) << "framecounter 1\r\n";
    std::string stamp_why;
    const std::optional<TextStamp> fps = stamp_text("fps: ", 41, &stamp_why);
    ASSERT_TRUE(fps.has_value()) << stamp_why;
    PlayedGame game(display, dir.path(),
                    {"--stage", demo.stage_switch, "--car", demo.car_switch, "--players", "2", "--then", "quit"},
                    {"ZELK_FRAME_MS=" + std::to_string(race_frame_ms)});
    // The race loop runs (and its key step takes keys) from its first recorded turn; the views are
    // looked at once the start is past (10 s of race clock), as the countdown's icon stands over
    // the middle of each view's sky from 3 s in until the start at 9 s.
    ASSERT_TRUE(game.wait_for("replay check: recording, clock 1000: ")) << game.log();
    struct Step {
        const char* key;    // none: the race as it starts
        const char* taken;  // the program log's line of the race taking the key
        TwoViews views;
    };
    for (const Step& step : {Step{nullptr, nullptr, {true, false}}, Step{"F2", "race::hot_keys: key 1.0 taken", {false, true}},
                             Step{"F5", "race::hot_keys: key 5.0 taken", {false, false}}}) {
        // The key alone, and the screenshots only once the race has taken it.
        if (step.key) {
            ASSERT_TRUE(game.key(step.key));
            ASSERT_TRUE(game.wait_for(step.taken)) << step.key << "\n" << game.log();
        }
        // Shots until one shows the views so: the frame a key came before shows it on a later one.
        std::string why;
        const std::optional<ScreenGrab> shot = snapshot_until(
            game, dir.path(), [&](const ScreenGrab& s) { return static_cast<bool>(two_views_lie(frame_of(s), step.views)); },
            &why);
        ASSERT_TRUE(shot.has_value()) << why << "\n" << game.log();
        ASSERT_TRUE(two_views_lie(frame_of(*shot), step.views)) << (step.key ? step.key : "at the start") << ": " << why;
    }
    const std::optional<ScreenGrab> rate =
        snapshot_until(game, dir.path(), [&](const ScreenGrab& s) { return static_cast<bool>(rate_shown(s, *fps)); });
    ASSERT_TRUE(rate.has_value()) << game.log();
    EXPECT_TRUE(rate_shown(*rate, *fps));
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace
}  // namespace zelk::test
