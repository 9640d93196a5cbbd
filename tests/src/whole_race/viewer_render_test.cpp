// The replay viewer's render as a player uses it: the built game on a virtual X display opens a
// recorded race kept under a name of its own with `--replay`, plays it at once, and with the keys typed through XTEST the
// marks are set (the panel's time bar shows the marked part move), the marked part is cut and
// the cut undone, F8 captures a marked second as numbered pictures, the highlight goes down to
// the render button (lit on the screen), Enter opens the render dialog drawn over the screen,
// and Enter on its render button starts the real program as the render child, whose video (made
// by Debian's ffmpeg) ffprobe reads at the screen's size and the dialog's 60 frames a second, as
// long as the replay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launched_race.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// Whether the file comes to hold the text before the limit (a guard against a hang, not a pace).
bool file_comes_to_hold(const fs::path& file, std::string_view text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (file_text(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Keys typed until what they lead to shows (at most eight times, each waited on for 3 s): a key
// typed while a screen turns can be lost, and the ones typed again here do no more once the
// screen they lead to is up.
bool typed_until(PlayedGame& game, const std::vector<std::string>& keys, const std::function<bool()>& shown) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        for (const std::string& key : keys) {
            if (!game.key(key)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            if (shown()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

// The panel's pieces on the game's 800 x 600 screenshot: the time bar's marked part, its band lit
// green (the bar's green over the band's grey), from the bar's x 108 (its 584 pixels are the
// replay's four seconds) at mid-height of the bar, and the render button's sign (the body of its
// film camera), red or yellow while it is lit.
constexpr std::uint32_t bar_left = 108, bar_row = 16, second_on_bar = 584 / 4;
bool green_at(const ScreenGrab& shot, std::uint32_t x) {
    const std::uint32_t pixel = shot.at(x, bar_row), red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    return green >= 0x60 && red == 0 && blue == 0;
}
bool button_lit(const ScreenGrab& shot) {
    const std::uint32_t sign = shot.at(400, 186);
    return sign == 0xFF0000 || sign == 0xFFFF00;
}

TEST(PlayedViewer, TheRenderButtonWritesAVideoThroughTheDialogAndTheRenderChild) {
    if (::access("/usr/bin/ffmpeg", X_OK) != 0 || ::access("/usr/bin/ffprobe", X_OK) != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    // 150 frames of 33 ms: four whole seconds of replay.
    const ProgramRun recorded = run_launched_race(dir.path(), demo, 150);
    ASSERT_EQ(recorded.exit_code, 0) << recorded.err << read_text(dir.path() / "zelk.log");

    // The viewer's direct keys and its capture keys, at 25 pictures a second.
    std::ofstream(dir.path() / "var" / "tov.cfg", std::ios::app) << "replaykeys 1\r\nwrreplayenable 1\r\nwrreplayrate 25\r\n";
    // The replay is viewed by its own file name, with no recording file left beside it: the
    // render's copy is taken from the replay on show.
    fs::copy_file(dir.path() / "savedata" / "replay" / "tmpreplay", dir.path() / "savedata" / "replay" / "race12");
    fs::remove(dir.path() / "savedata" / "replay" / "tmpreplay");
    PlayedGame game(display, dir.path(), {"--replay", "savedata/replay/race12"});
    // The first play runs to the replay's end; then the list is lit on "play".
    ASSERT_TRUE(file_comes_to_hold(dir.path() / "var" / "logfile.txt", "morvaplayrendermovie - out",
                                   std::chrono::seconds(60)))
        << game.log();
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: takes keys")) << game.log();
    // The marks lie over the whole replay. To the start, a second on and mark 1 there, two seconds
    // on and mark 2, the marked part cut out and the cut undone, a second on and mark 1 there; F8
    // captures the marked last second as numbered pictures. Each key once the one before acted.
    const std::vector<std::pair<std::string, std::string>> keys{
        {"Home", "0: at 0, length 4, marks 0 to 4"},    {"period", "0: at 1, length 4, marks 0 to 4"},
        {"a", "3: at 1, length 4, marks 1 to 4"},       {"period", "0: at 2, length 4, marks 1 to 4"},
        {"period", "0: at 3, length 4, marks 1 to 4"},  {"b", "4: at 3, length 4, marks 1 to 3"},
        {"x", "8: at 2, length 2, marks 0 to 2"},       {"z", "11: at 2, length 4, marks 0 to 4"},
        {"period", "0: at 3, length 4, marks 0 to 4"},  {"a", "3: at 3, length 4, marks 3 to 4"},
        {"F8", "21: at 4, length 4, marks 3 to 4"}};
    for (std::size_t n = 0; n < keys.size(); ++n) {
        ASSERT_TRUE(game.key(keys[n].first));
        ASSERT_TRUE(game.wait_for("menu::replay_viewer: action ", n + 1)) << keys[n].first << "\n" << game.log();
        EXPECT_NE(game.log().find("menu::replay_viewer: action " + keys[n].second), std::string::npos)
            << keys[n].first << "\n" << game.log();
        // Mark 1 moved from the start to second 1 moves the marked part's left end a quarter of
        // the bar on: the shot after the move to second 1 has it green from the bar's start.
        if (n == 1 || n == 2) {
            std::string why;
            const std::optional<ScreenGrab> shot = snapshot(game, dir.path(), &why);
            ASSERT_TRUE(shot) << why;
            const std::uint32_t early = bar_left + second_on_bar / 2, late = bar_left + second_on_bar + 20;
            EXPECT_EQ(green_at(*shot, early), n == 1) << keys[n].first;
            EXPECT_TRUE(green_at(*shot, late)) << keys[n].first;
        }
    }
    // A second at 40 ms a picture (1000 / wrreplayrate), and the frame at its end: numbered from 1.
    std::size_t pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path() / "rpl")) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++pictures;
    }
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "rpl" / "000001.png"));
    EXPECT_GE(pictures, 25u);
    EXPECT_LE(pictures, 27u);
    // S runs the save slot screen over the viewer race put away; left without a slot, the viewer
    // shows the replay from its start again.
    ASSERT_TRUE(game.key("s"));
    ASSERT_TRUE(game.wait_for("menu::save_replay_loop: takes keys")) << game.log();
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: action 13: at 0, length 4, marks 3 to 4")) << game.log();
    // Down to the row below, down again onto the render button, Enter: the dialog opens on its
    // render button (the videos folder is made first), and Enter there starts the child.
    const fs::path videos = dir.path() / "savedata" / "videos";
    std::string why;
    ASSERT_TRUE(snapshot_until(game, dir.path(), [](const ScreenGrab& shot) { return !button_lit(shot); }, &why)) << why;
    ASSERT_TRUE(typed_until(game, {"Down", "Down"}, [&game, &dir] {
        const std::optional<ScreenGrab> shot = snapshot(game, dir.path());
        return shot && button_lit(*shot);
    })) << game.log();
    ASSERT_TRUE(typed_until(game, {"Return"}, [&videos] { return fs::exists(videos); })) << game.log();
    ASSERT_TRUE(typed_until(game, {"Return"}, [&game] { return game.log().find("\nrender: ") != std::string::npos; }))
        << game.log();
    ASSERT_TRUE(game.wait_for("notice: The video is ready: ")) << game.log();

    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(videos))
        left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u) << game.log();
    EXPECT_EQ(left[0].extension(), ".mp4");
    const fs::path probe = dir.path() / "probe.txt";
    const std::string command = "/usr/bin/ffprobe -v error -count_frames -select_streams v -show_entries "
                                "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 '" +
                                left[0].string() + "' > '" + probe.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The whole replay's four seconds at 60 frames a second.
    EXPECT_EQ(read_text(probe), "h264,800,600,60/1,240\n");
    EXPECT_NE(game.log().find("--size 800x600 --fps 60 --quality high"), std::string::npos) << game.log();
    game.stop();
}

}  // namespace
}  // namespace zelk::test
