// The replay viewer's words as a player reads them, on the road README gives: a sprint raced in
// the demo folder (`--stage 1-2 --car 1 --then quit`, the accelerator held to the finish), then
// `--replay savedata/replay/tmpreplay --then quit`, its play stopped with Escape past the start's
// plates. On a grab of the 1024 x 768 screen tesseract reads the strip's "Time" and "Length" and
// the first view's camera name, and the tip line of the item the highlight moved to, standing
// over the sky; the panel's two Escapes then leave the viewer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/played_sprint.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/viewer_play.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// A box of the game's 800 x 600 picture on the grab.
GrabBox on_grab(const ScreenGrab& grab, GrabBox box) {
    const PictureRect picture = picture_of(grab);
    return {picture.x0 + box.x0, picture.y0 + box.y0, picture.x0 + box.x1, picture.y0 + box.y1};
}

// The tip line's band across the picture: its text stands at row 235 of the 800 x 600 layout.
constexpr GrabBox tip_band{100, 233, 700, 264};
// The tip's white: a fading tip (its second second) blends it into the sky.
bool shows_tip(const ScreenGrab& grab) {
    const GrabBox band = on_grab(grab, tip_band);
    std::size_t white = 0;
    for (std::uint32_t y = band.y0; y < band.y1; ++y)
        for (std::uint32_t x = band.x0; x < band.x1; ++x) white += (grab.at(x, y) & 0xF0F0F0) == 0xF0F0F0;
    return white > 60;
}

TEST(PlayedViewer, TheStripsWordsAndTheTipLineReadOnAGrabOfTheScreen) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const SprintRace race = race_the_sprint(display, dir.path());
    ASSERT_TRUE(race.finished) << race.log;
    PlayedGame game(display, dir.path(), {"--replay", "savedata/replay/tmpreplay", "--then", "quit"});
    // The play's check at its tenth second: past the start's plates, the sky behind the tip row.
    ASSERT_TRUE(game.wait_for("replay check: playing, clock 1000: ")) << game.log();
    // Escape while the first play runs stops it there.
    ASSERT_TRUE(stop_first_play(game)) << game.log();

    // The highlight moved from play to the next item, whose tip shows for a second: moved there
    // again (away and back) until a grab holds the tip at its full white. Each move waits for
    // the band to be clear first, so that the tip a grab then shows is the next item's and not
    // the one before it, still shown on a slow machine when the key's line is logged.
    std::optional<ScreenGrab> shot;
    for (int attempt = 0; attempt < 10 && !shot; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(game.key("Left"));
            ASSERT_TRUE(game.wait_for("menu::replay_viewer: item 6", static_cast<std::size_t>(attempt))) << game.log();
        }
        ASSERT_TRUE(game.grab_until([](const ScreenGrab& grab) { return !shows_tip(grab); }).present())
            << "a tip that stays\n" << game.log();
        ASSERT_TRUE(game.key("Right"));
        ASSERT_TRUE(game.wait_for("menu::replay_viewer: item 7", static_cast<std::size_t>(attempt) + 1)) << game.log();
        // A few grabs at once: the frame that draws the tip may come after the key's line.
        for (int look = 0; look < 5 && !shot; ++look) {
            ScreenGrab grab = game.grab();
            if (grab.present() && shows_tip(grab)) shot = std::move(grab);
        }
    }
    ASSERT_TRUE(shot) << "no grab showed the tip\n" << game.log();
    if (!fs::exists("/usr/bin/tesseract")) GTEST_SKIP() << "no tesseract to read the grab";

    // The strip's labels (in the 13-pixel font, above the figures) and the first view's camera,
    // twice as large, and the tip three times, its white strokes over the sky read as ink.
    const auto read = [&](GrabBox box, std::uint32_t scale, std::uint32_t ink_above = 0) {
        return read_words(game, *shot, on_grab(*shot, box), scale, {}, ink_above).value_or("(tesseract failed)");
    };
    EXPECT_EQ(read({4, 2, 64, 10}, 2), "Time");
    EXPECT_EQ(read({736, 2, 796, 10}, 2), "Length");
    const std::string view = read({17, 32, 145, 45}, 2);
    EXPECT_TRUE(std::regex_match(view, std::regex("View [0-9]{1,2}"))) << view;
    EXPECT_EQ(read(tip_band, 3, 200), "on one frame");

    // Escape, then again: the viewer is left, and the launch's "then quit" ends the program.
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: keys again")) << game.log();
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: left")) << game.log();
}

}  // namespace
}  // namespace zelk::test
