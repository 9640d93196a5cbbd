// Bad files in the demo folder as a player meets them: a replay cut in half given to the video
// render, a font sheet overwritten with noise, a font sheet missing. Each run says why it stopped
// where the player looks: on standard error always, and on a display in the system's own message
// box (which needs neither the game's window nor its fonts), answered with Return.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.hpp"
#include "zelk/demo/demo_replay.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> render_of_half = {"--render-replay", "half.zelr", "--out", "x.mp4"};

// The demo folder with its saved replay cut in half beside it, as half.zelr.
void write_with_half_replay(const TempDir& dir) {
    write_folder(dir.path(), demo_folder());
    const std::vector<std::uint8_t>& replay = recorded_demo_replay();
    dir.write("half.zelr", std::vector<std::uint8_t>(replay.begin(), replay.begin() + replay.size() / 2));
}

// The demo folder with a font sheet's bytes replaced by as many of noise (the same noise each run).
void write_with_noisy_sheet(const TempDir& dir, const std::string& sheet) {
    write_folder(dir.path(), demo_folder());
    const std::size_t size = fs::file_size(dir.path() / sheet);
    std::mt19937 noise(234);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(noise() & 0xFF);
    dir.write(sheet, bytes);
}

// The render's video under its own name, or the unfinished one beside it.
bool any_video(const fs::path& folder) {
    return fs::exists(folder / "x.mp4") || fs::exists(folder / "x.unfinished.mp4");
}

// The window on the display whose name is the system box's title, from xwininfo's tree: its id
// and its place.
struct BoxWindow {
    std::string id;
    std::uint32_t width = 0, height = 0, x = 0, y = 0;
};
std::optional<BoxWindow> box_window(const PlayedGame& game) {
    const std::optional<std::string> tree = game.tool_output({"xwininfo", "-root", "-tree"});
    if (!tree) return std::nullopt;
    std::istringstream lines(*tree);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t title = line.find("\"Oskevar has stopped\"");
        if (title == std::string::npos) continue;
        BoxWindow box;
        std::istringstream(line) >> box.id;
        // "0x600002 "Oskevar has stopped": ()  436x142+294+208  +294+208"
        const std::size_t place = line.find_first_of("0123456789", line.find(')', title));
        if (place == std::string::npos) return std::nullopt;
        char x_mark = 0, plus = 0, plus_again = 0;
        std::istringstream(line.substr(place)) >> box.width >> x_mark >> box.height >> plus >> box.x >> plus_again >> box.y;
        if (box.width == 0 || box.height == 0) return std::nullopt;
        return box;
    }
    return std::nullopt;
}

// The words in the box as tesseract reads them: the box's pixels as dark ink on light, three times
// as large and smoothed (X's small bitmap font, scaled by whole pixels, reads as other letters).
std::string box_words(const PlayedGame& game, const ScreenGrab& grab, const BoxWindow& box, const fs::path& folder) {
    constexpr std::uint32_t scale = 3;
    const std::uint32_t x1 = std::min(box.x + box.width, grab.width), y1 = std::min(box.y + box.height, grab.height);
    if (box.x + 2 > x1 || box.y + 2 > y1) return {};
    const std::uint32_t w = x1 - box.x, h = y1 - box.y;
    auto ink = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t pixel = grab.at(box.x + std::min(x, w - 1), box.y + std::min(y, h - 1));
        return 255.0 - ((pixel >> 16 & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel & 0xFF)) / 10.0;
    };
    std::string bytes = "P5 " + std::to_string(w * scale) + " " + std::to_string(h * scale) + " 255\n";
    for (std::uint32_t y = 0; y < h * scale; ++y)
        for (std::uint32_t x = 0; x < w * scale; ++x) {
            const double fx = std::max((x + 0.5) / scale - 0.5, 0.0), fy = std::max((y + 0.5) / scale - 0.5, 0.0);
            const auto ix = static_cast<std::uint32_t>(fx), iy = static_cast<std::uint32_t>(fy);
            const double tx = fx - ix, ty = fy - iy;
            const double value = (ink(ix, iy) * (1 - tx) + ink(ix + 1, iy) * tx) * (1 - ty) +
                                 (ink(ix, iy + 1) * (1 - tx) + ink(ix + 1, iy + 1) * tx) * ty;
            bytes += static_cast<char>(static_cast<int>(value));
        }
    const fs::path picture = folder / "box-words.pgm";
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes;
    const std::optional<std::string> words =
        game.tool_output({"env", "OMP_THREAD_LIMIT=1", "tesseract", picture.string(), "stdout", "--psm", "6"});
    fs::remove(picture);
    return words.value_or("");
}

// Waits until the system's box is on the screen and reads its words until they hold `seen`;
// answers it with Return and waits for the program's end. Gives the words and the exit code.
struct BoxAnswered {
    std::string words;
    int exit_code = -1;
};
BoxAnswered read_and_answer_the_box(PlayedGame& game, const fs::path& folder, std::string_view seen) {
    BoxAnswered answered;
    std::optional<BoxWindow> box;
    game.grab_until([&](const ScreenGrab&) { return (box = box_window(game)).has_value(); });
    if (!box) return answered;
    // The box draws itself once it is mapped: its words are read once they are there. Its place is
    // asked again at each reading: a box first seen before it was laid out keeps no stale place.
    game.grab_until([&](const ScreenGrab& grab) {
        if (std::optional<BoxWindow> now = box_window(game)) box = now;
        answered.words = box_words(game, grab, *box, folder);
        return answered.words.find(seen) != std::string::npos;
    });
    game.xdotool({"windowfocus", box->id, "key", "Return"});
    const auto give_up = std::chrono::steady_clock::now() + game.give_up();
    while (game.running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    answered.exit_code = game.stop();
    return answered;
}

// Without a display, and with the dialogs switched off, the render of a replay cut in half ends at
// once with the reason on standard error and no video, under its name or beside it.
TEST(RenderReplayOfADamagedFile, OffscreenOrWithTheDialogOffSaysWhyOnStandardErrorAndLeavesNoVideo) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    for (const Case& c : {Case{"the dialog off", {"ZELK_NO_ERROR_DIALOG=1", "DISPLAY"}},
                          Case{"offscreen, dialogs on", {"ZELK_NO_ERROR_DIALOG", "DISPLAY", "SDL_VIDEODRIVER"}}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_with_half_replay(dir);
        RunOptions options;
        options.environment = c.environment;
        options.give_up_after = std::chrono::milliseconds(60'000);
        const ProgramRun run = run_program(dir.path(), render_of_half, options);
        EXPECT_NE(run.exit_code, 0) << run.err;
        EXPECT_NE(run.exit_code, -1) << "the render never ended";
        EXPECT_NE(run.err.find("zelk: What the command line asked for cannot start:\nreplay half.zelr: a replay cut short"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(any_video(dir.path()));
    }
}

// On a display (the render's window an X one) the render stops with the system's box, which
// says what could not start and why; Return ends the run with a code that is not 0, no video left.
TEST(RenderReplayOfADamagedFile, OnADisplayStopsWithTheStopBoxsWords) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    write_with_half_replay(dir);
    PlayedGame game(display, dir.path(), render_of_half, {"ZELK_NO_ERROR_DIALOG"});
    ASSERT_TRUE(game.wait_for("standalone: ending: a launch that cannot start")) << game.log();
    // (The reader takes a letter of X's small font for another now and then: the words looked for
    // are ones it reads.)
    const BoxAnswered box = read_and_answer_the_box(game, dir.path(), "cut short");
    EXPECT_NE(box.words.find("replay cut short"), std::string::npos) << box.words;
    EXPECT_NE(box.words.find("asked for"), std::string::npos) << box.words;
    EXPECT_NE(box.exit_code, 0);
    EXPECT_NE(box.exit_code, -1) << "Return did not end the run";
    EXPECT_NE(game.output().find("zelk: What the command line asked for cannot start:"), std::string::npos)
        << game.output();
    EXPECT_FALSE(any_video(dir.path()));
}

// A font sheet overwritten with noise: the fonts cannot be built, so the game's own dialog has
// nothing to write with. The system's box names the file and says it could not be read, standard
// error says the same, and the run ends with code 1.
TEST(FontSheetsThatCannotBeRead, StopWithTheSystemsBoxNamingTheFile) {
    const std::string reason = "an error with nowhere to go back to: the picture files\\d\\fnt\\fnt13_00.pcx could not be read";
    {
        SCOPED_TRACE("dialogs off");
        TempDir dir;
        write_with_noisy_sheet(dir, "files/d/fnt/fnt13_00.pcx");
        RunOptions options;
        options.environment = {"ZELK_NO_ERROR_DIALOG=1"};
        const ProgramRun run = run_program(dir.path(), {}, options);
        EXPECT_EQ(run.exit_code, 1) << run.err;
        EXPECT_NE(run.err.find("zelk: " + reason + "\n"), std::string::npos) << run.err;
        EXPECT_NE(read_text(dir.path() / "zelk.log").find("standalone: ending: " + reason + "\n"), std::string::npos);
    }
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    write_with_noisy_sheet(dir, "files/d/fnt/fnt13_00.pcx");
    PlayedGame game(display, dir.path(), {}, {"ZELK_NO_ERROR_DIALOG"});
    ASSERT_TRUE(game.wait_for("standalone: ending: " + reason)) << game.log();
    const BoxAnswered box = read_and_answer_the_box(game, dir.path(), "could not be read");
    EXPECT_NE(box.words.find("fnt13"), std::string::npos) << box.words;
    EXPECT_NE(box.words.find("could not be read"), std::string::npos) << box.words;
    EXPECT_EQ(box.exit_code, 1);
    EXPECT_NE(game.output().find("zelk: " + reason + "\n"), std::string::npos) << game.output();
}

// The font build names a sheet as not there only when its file is missing: the palette sheet,
// which cuts no glyph, is there in the demo folder and goes unnamed.
TEST(FontSheetsMissing, AreLoggedOnlyWhenTheirFileIsMissing) {
    struct Case {
        const char* removed;  // none: the folder as written
        const char* named;
    };
    for (const Case& c : {Case{nullptr, nullptr}, Case{"files/d/fnt/fnt13_00.pcx", "files\\d\\fnt\\fnt13_00.pcx"}}) {
        SCOPED_TRACE(c.removed ? c.removed : "nothing removed");
        TempDir dir;
        write_folder(dir.path(), demo_folder());
        if (c.removed) fs::remove(dir.path() / c.removed);
        RunOptions options;
        options.environment = {"ZELK_NO_ERROR_DIALOG=1"};
        run_program(dir.path(), {}, options);
        const std::string log = read_text(dir.path() / "zelk.log");
        std::vector<std::string> named;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("gfx::build_fonts: ") && line.ends_with(" is not there")) named.push_back(line);
        const std::vector<std::string> expected =
            c.named ? std::vector<std::string>{std::string("gfx::build_fonts: ") + c.named + " is not there"}
                    : std::vector<std::string>{};
        EXPECT_EQ(named, expected) << log;
    }
}

}  // namespace
}  // namespace zelk::test
