// The built program in a synthetic game folder: every start-up step in order, the main loop,
// the shut-down with the workers ended, and the ends of failing steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <vector>

#include "game_folder.hpp"
#include "program_run.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/demo/files/installer_files.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* steps[] = {
    "system::keep_start_time",
    "math::seed_random",
    "math::stir_random",
    "system::detect_processor",
    "system::read_windows_version",
    "settings::read_settings",
    "logfile::start_log",
    "system::read_command_line",
    "install::config_files::load_languages",
    "install::config_files::load_record",
    "language::load_language",
    "system::load_game_data",
    "gfx::list_primary_modes",
    "net::set_up",
    "threading::start_workers",
    "sound::wait_for_commands",
    "gfx::choose_screen_modes",
    "gfx::allocate_picture_buffer",
    "gfx::set_component_format",
    "system::main_loop",
    "net::shut_down",
    "gfx::free_picture_buffer",
    "install::run_after_exit",
    "fatal::show_report_at_exit",
};

// Where each text is found in order, or npos at the first one missing.
bool in_order(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing in order: " << piece << "\n" << text;
            return false;
        }
        at += piece.size();
    }
    return true;
}

// The ordinary road out, through the main loop's quit and the shut-down steps: without a screen
// the front end has nothing to show and returns at once.
TEST(StartUp, ARunWithoutAScreenGoesThroughEveryStepAndBackOut) {
    GameFolder game;
    RunOptions no_screen;
    no_screen.environment = {"SDL_VIDEODRIVER=no-such-driver"};
    const ProgramRun run = run_program(game.path(), {}, no_screen);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> announced;
    for (const char* step : steps) announced.push_back(std::string("standalone: start calls ") + step + "\n");
    announced.push_back("standalone: ending: start came to its end\n");
    EXPECT_TRUE(in_order(game.log(), announced));
    EXPECT_TRUE(in_order(
        game.log(),
        {"platform: screen modes 0x321802 for the menus, 0x321802 for a race\n", "system::main_loop: runs\n",
         "menu::run_front_end: no screen is open: nothing to show\n",
         "threading::request_quit: ran (quitting was 0): Ok(())\n", "system::main_loop: has come back\n"}));
    // The main loop ran once the input thread said it runs; no flag is set by a stand-in.
    EXPECT_EQ(game.log().find("stand-in"), std::string::npos);
    const std::string game_log = game.game_log();
    EXPECT_TRUE(in_order(game_log, {"Log started ", "cpu= ", "platform= 2 ", "ram avail/total:", "Kb\r\n",
                                    "free space on partition=", "Entering main loop...\r\n",
                                    "Leaving main loop...\r\n", "END PROCESS\r\n"}));
    // The shutdown worker writes its lines on its own thread, so they interleave with the game
    // thread's "Leaving main loop..." line; only their own order is fixed.
    EXPECT_TRUE(in_order(game_log, {"Entering main loop...\r\n", "SHUTDOWN:START\r\n",
                                    "SHUTDOWN:workers ended\r\n", "SHUTDOWN:DONE\r\n", "END PROCESS\r\n"}));
    for (const char* worker : {"INPUTTDB", "AUDIOTDB", "NETRXTDB"}) {
        EXPECT_TRUE(in_order(game_log, {std::string(worker) + ":START", std::string(worker) + ":QUIT"}));
    }
    for (const char* folder : {"savegame", "carsetup", "snapshot", "replay"}) {
        EXPECT_TRUE(fs::is_directory(game.path() / "savedata" / folder)) << folder;
    }
}

TEST(StartUp, TheFramesAskedForAreShownThenTheLastIsDumpedAndTheGameCloses) {
    GameFolder game;
    game.dir.write("zelk_frame.raw", "an older dump");
    RunOptions three;
    three.frames = 3;
    const ProgramRun run = run_program(game.path(), {}, three);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = game.log();
    // The screen as its opening described it.
    std::uint32_t key = 0, width = 0, height = 0, bits = 0;
    const std::size_t opened = log.find("platform: screen mode 0x3");
    ASSERT_NE(opened, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + opened, "platform: screen mode %x: %u x %u, %u bits", &key, &width,
                          &height, &bits),
              4)
        << log;
    const std::string dumped =
        fmt::format("platform: 3 frames shown; the last is in zelk_frame.raw ({} x {}, {} bits); quitting\n",
                    width, height, bits);
    EXPECT_TRUE(in_order(
        log, {"system::main_loop: runs\n", dumped, "system::main_loop: leaving (the game was closed)\n",
              "standalone: ending: the game was closed\n"}));
    EXPECT_EQ(log.find("frames shown", log.find(dumped) + dumped.size()), std::string::npos) << log;
    // The older dump is replaced by the screen's pixels: the menu over its black backdrop, drawn
    // from its title band (y 40 to 90) down.
    const std::string frame = read_text(game.path() / "zelk_frame.raw");
    EXPECT_EQ(frame.size(), std::size_t{width} * height * (bits / 8));
    const std::size_t row_bytes = std::size_t{width} * (bits / 8);
    const std::size_t first_drawn = frame.find_first_not_of('\0');
    ASSERT_NE(first_drawn, std::string::npos) << "nothing drawn";
    EXPECT_GE(first_drawn / row_bytes, 40u);
    EXPECT_LT(first_drawn / row_bytes, 90u);
    EXPECT_TRUE(in_order(game.game_log(), {"Entering main loop...\r\n"}));
}

TEST(StartUp, TheVersionSwitchShowsTheVersionAndEnds) {
    GameFolder game;
    const ProgramRun run = run_program(game.path(), {"-a", "-v"}, quiet());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(in_order(game.log(), {"standalone: start calls system::read_command_line\n",
                                      "standalone: ending: the version was shown\n"}));
    EXPECT_EQ(game.log().find("install::config_files::load_languages"), std::string::npos);
}

// The installer's own files (the demo folder's), but for the one named.
void write_installer_files(GameFolder& game, std::string_view left_out = {}) {
    for (const InstallerFile& file : installer_files())
        if (file.path != left_out) game.dir.write(file.path, file.bytes);
    // The fonts' palette and sheets (the game folder's own) are read into the picture buffer.
}

TEST(StartUp, TheUninstallSwitchRunsTheInstallerPagesUntilTheWindowCloses) {
    // The uninstall switch takes the installer's road: the fonts, the installer's glyphs and
    // palette, its backdrop, then the pages on the window; the frame dump closes the window and
    // the pages leave on it.
    GameFolder game;
    write_installer_files(game);
    RunOptions three = quiet();
    three.frames = 3;
    three.give_up_after = std::chrono::milliseconds(30'000);
    const ProgramRun run = run_program(game.path(), {"-u"}, three);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(in_order(game.log(), {"system::main_loop: runs\n", "platform: 3 frames shown",
                                      "threading::request_quit: ran (quitting was 1): Ok(())\n",
                                      "system::main_loop: has come back\n",
                                      "standalone: start calls install::run_after_exit\n",
                                      "standalone: start calls fatal::show_report_at_exit\n",
                                      "standalone: ending: start came to its end\n"}));
    EXPECT_EQ(game.log().find("the installer pages are not part of this build"), std::string::npos);
    // Nothing was uninstalled: the status file is as it was.
    EXPECT_EQ(read_text(game.path() / "var/install.cfg"), "status=1\r\n");
    // The last frame shows the backdrop: no pixel is left black.
    const std::string frame = read_text(game.path() / "zelk_frame.raw");
    ASSERT_FALSE(frame.empty());
    std::size_t black = 0;
    for (std::size_t at = 0; at + 4 <= frame.size(); at += 4) black += frame.compare(at, 3, std::string(3, '\0')) == 0;
    EXPECT_EQ(black, 0u);
}

TEST(StartUp, AFolderNotInstalledYetRunsTheInstallerPagesInsteadOfTheFrontEnd) {
    GameFolder game;
    fs::remove(game.path() / "var/install.cfg");
    write_installer_files(game);
    RunOptions three = quiet();
    three.frames = 3;
    three.give_up_after = std::chrono::milliseconds(30'000);
    const ProgramRun run = run_program(game.path(), {}, three);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(in_order(game.log(), {"system::main_loop: runs\n", "platform: 3 frames shown",
                                      "threading::request_quit: ran (quitting was 1): Ok(())\n",
                                      "standalone: ending: start came to its end\n"}));
    // The closing path of the front end was not taken, and no saved-data folders were made.
    EXPECT_EQ(game.log().find("leaving (the game was closed)"), std::string::npos) << game.log();
    EXPECT_FALSE(fs::exists(game.path() / "savedata"));
}

TEST(StartUp, TheInstallerRoadEndsOnAMissingFileOfItsOwn) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"files/d/gfx/install.bun", "system::main_loop: raises fatal error 0x80af7444"},
        {"files/d/gfx/install.pal", "system::main_loop: raises fatal error 0x80af7445"},
        {"files/d/gfx/backdrop.pcx", "standalone: ending: system::main_loop refused: no picture buffer"},
    };
    for (const auto& [missing, ending] : cases) {
        SCOPED_TRACE(missing);
        GameFolder game;
        write_installer_files(game, missing);
        const ProgramRun run = run_program(game.path(), {"-u"}, quiet());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(game.log().find(ending), std::string::npos) << game.log();
    }
}

TEST(StartUp, FailingStepsEndByTheirKind) {
    // The settings read refuses a file too long for its buffer.
    GameFolder settings;
    settings.dir.write("var/tov.cfg", std::string(70000, ' '));
    const ProgramRun refused = run_program(settings.path(), {}, quiet());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(settings.log().find("settings::read_settings refused: past the end of a buffer"),
              std::string::npos)
        << settings.log();
    EXPECT_EQ(settings.log().find("logfile::start_log"), std::string::npos);

    // A jade file of the block's full size is a fatal error of the main loop.
    GameFolder jade(std::string(5120, 'j'));
    const ProgramRun fatal = run_program(jade.path(), {}, quiet());
    EXPECT_NE(jade.log().find("system::main_loop: raises fatal error 0x80f0b0d2"), std::string::npos)
        << jade.log();
    EXPECT_EQ(jade.log().find("standalone: start calls net::shut_down"), std::string::npos);
    EXPECT_EQ(fatal.exit_code, 1);  // the fatal path never lets a fatal stop read as success
}

TEST(StartUp, AMissingOrBrokenLanguageEndsTheStartUpWithTheLoadersError) {
    const std::pair<const char*, std::string_view> cases[] = {
        {nullptr, "language::load_language: raises fatal error 0x80e18010 Error loading lexicon file\n"},
        {"1 \"Player\"\r\n",
         "language::load_language: raises fatal error 0x80e18052 Too many or too few tokens defined in "
         "lexicon.txt\n"},
    };
    for (const auto& [source, ending] : cases) {
        SCOPED_TRACE(ending);
        GameFolder game;
        if (source) {
            game.dir.write("files/english/locale/lexicon.txt", source);
        } else {
            fs::remove(game.path() / "files/english/locale/lexicon.txt");
        }
        const ProgramRun run = run_program(game.path(), {}, quiet());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(
            in_order(game.log(), {"standalone: start calls language::load_language\n", std::string(ending)}));
        EXPECT_EQ(game.log().find("standalone: start calls system::load_game_data"), std::string::npos);
    }
}

// The screen's picture as the frame dump left it: width x height pixels of 4 bytes.
struct DumpedFrame {
    std::uint32_t width = 0, height = 0;
    std::string bytes;
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + (std::size_t{y} * width + x) * 4, 4);
        return word & 0xFFFFFF;
    }
};

DumpedFrame dumped_frame(const GameFolder& game) {
    DumpedFrame frame;
    const std::string log = game.log();
    std::uint32_t bits = 0;
    const std::size_t dumped = log.find("the last is in zelk_frame.raw (");
    if (dumped == std::string::npos ||
        std::sscanf(log.c_str() + dumped, "the last is in zelk_frame.raw (%u x %u, %u bits)", &frame.width,
                    &frame.height, &bits) != 3 ||
        bits != 32) {
        ADD_FAILURE() << "no 32-bit frame was dumped\n" << log;
        return {};
    }
    frame.bytes = read_text(game.path() / "zelk_frame.raw");
    EXPECT_EQ(frame.bytes.size(), std::size_t{frame.width} * frame.height * 4);
    return frame;
}

// A fatal stop once the window is open shows the end dialog in it: its first frame (dumped, as
// ZELK_FRAMES asks for one) holds the screen colour around the panel's; the dump's quit is the
// dialog's Quit and the program ends with code 1. With dialogs off no dialog frame is shown.
TEST(StartUp, AFatalStopInTheWindowShowsTheEndDialogThere) {
    GameFolder game(std::string(5120, 'j'));
    RunOptions dialogs_on;
    dialogs_on.environment = {"ZELK_NO_ERROR_DIALOG"};
    const ProgramRun run = run_program(game.path(), {}, dialogs_on);
    EXPECT_EQ(run.exit_code, 1) << game.log();
    EXPECT_NE(game.log().find("system::main_loop: raises fatal error 0x80f0b0d2"), std::string::npos);
    const DumpedFrame frame = dumped_frame(game);
    if (frame.width != 800 || frame.height != 600) FAIL() << frame.width << " x " << frame.height;
    // 800 x 600 at scale 1: the panel, 720 wide from x 40, centred; its height follows its lines.
    auto rows_of = [&](std::uint32_t x, std::uint32_t colour) {
        std::vector<std::uint32_t> rows;
        for (std::uint32_t y = 0; y < frame.height; ++y)
            if (frame.at(x, y) == colour) rows.push_back(y);
        return rows;
    };
    const std::vector<std::uint32_t> panel = rows_of(45, 0x0C1238);
    ASSERT_FALSE(panel.empty());
    const std::uint32_t top = panel.front(), bottom = panel.back() + 1;
    EXPECT_EQ(panel.size(), bottom - top);  // one block
    EXPECT_EQ(top, (600 - (bottom - top)) / 2);
    EXPECT_EQ(frame.at(5, 5), 0x05081Au);
    EXPECT_EQ(frame.at(39, top + 1), 0x05081Au);
    EXPECT_EQ(frame.at(40, top + 1), 0x0C1238u);
    EXPECT_EQ(frame.at(759, top + 1), 0x0C1238u);
    EXPECT_EQ(frame.at(760, top + 1), 0x05081Au);
    // The one choice, Quit, highlighted: a bar 34 high whose top is 90 above the panel's bottom.
    const std::vector<std::uint32_t> bar = rows_of(70, 0xC8202A);
    ASSERT_EQ(bar.size(), 34u);
    EXPECT_EQ(bar.front(), bottom - 90);
    EXPECT_EQ(frame.at(59, bar.front()), 0x0C1238u);
    EXPECT_EQ(frame.at(60, bar.front()), 0xC8202Au);
    EXPECT_EQ(frame.at(739, bar.front()), 0xC8202Au);

    GameFolder quiet_game(std::string(5120, 'j'));
    const ProgramRun off = run_program(quiet_game.path(), {}, quiet());
    EXPECT_EQ(off.exit_code, 1);
    EXPECT_EQ(quiet_game.log().find("frames shown"), std::string::npos) << quiet_game.log();
}

// With the fonts built, the end dialog's title and message are drawn in the fonts' glyphs: the
// installer's backdrop that cannot be read ends the installer's road with it.
TEST(StartUp, TheEndDialogDrawsItsTextsWithTheFonts) {
    GameFolder game;
    write_installer_files(game);
    game.dir.write("files/d/gfx/backdrop.pcx", "not a picture");
    RunOptions dialogs_on;
    dialogs_on.environment = {"ZELK_NO_ERROR_DIALOG"};
    dialogs_on.give_up_after = std::chrono::milliseconds(30'000);
    const ProgramRun run = run_program(game.path(), {"-u"}, dialogs_on);
    EXPECT_EQ(run.exit_code, 1) << game.log();
    EXPECT_TRUE(in_order(game.log(), {"standalone: ending: system::main_loop refused: no picture buffer\n",
                                      "platform: 1 frames shown"}));
    const DumpedFrame frame = dumped_frame(game);
    ASSERT_EQ(frame.width, 800u);
    std::vector<std::uint32_t> panel;
    for (std::uint32_t y = 0; y < frame.height; ++y)
        if (frame.at(45, y) == 0x0C1238) panel.push_back(y);
    ASSERT_FALSE(panel.empty());
    const std::uint32_t top = panel.front();
    // The title's glyphs from (60, top + 23) and the message's from (60, top + 83): pixels of
    // neither the panel's colour nor the screen's.
    auto inked = [&](std::uint32_t from_y, std::uint32_t rows) {
        std::size_t count = 0;
        for (std::uint32_t y = from_y; y < from_y + rows; ++y)
            for (std::uint32_t x = 60; x < 400; ++x)
                count += frame.at(x, y) != 0x0C1238 && frame.at(x, y) != 0x05081A;
        return count;
    };
    EXPECT_GT(inked(top + 23, 20), 0u);
    EXPECT_GT(inked(top + 83, 20), 0u);
    EXPECT_EQ(inked(top + 5, 15), 0u);  // above the title the panel is bare
}

}  // namespace
}  // namespace zelk::test
