// Whole runs with the options files: var/zelk.toml loaded over the game's options, var\tov.dat
// in its place, and what the player is told when a file or a setting is not valid.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "program_run.hpp"
#include "zelk/core/options/model.hpp"
#include "zelk/core/options/old_options_file.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

TEST(OptionsRun, OptionsFilesAtStartUp) {
    options::OptionsModel old_model = options::model::default_options();
    // (Not a mode word: the screen-mode choice replaces a menu or race mode that no listed mode
    // covers before the document is written back.)
    old_model.display.mipmapping = 1234;
    const std::vector<std::uint8_t> old_file = options::old_file::image_of(old_model, 0);

    struct Case {
        const char* name;
        std::optional<std::string> document;
        bool old_file;
        int exit_code;
        std::vector<std::string> log;      // lines of zelk.log, in order
        std::string standard_error;        // a piece of it
    } cases[] = {
        {"version 3", "version = 3\n", false, 1,
         {"system::load_game_data refused: var/zelk.toml is newer than this program"},
         "options: zelk.toml has version 3, newer than this program's\n"},
        {"version as a text", "version = \"2\"\n", false, 0, {"saves: zelk.toml is damaged: version is not a number\n"}, ""},
        {"a bad render scale", "version = 2\n[display]\nmenu_mode = 7\nrender_scale = 0\n", false, 0,
         {"notice: Settings in var/zelk.toml that were not valid are back at their defaults: display.render_scale\n"},
         ""},
        // A switch takes true or false: a number is not valid, and the player is told it is back
        // at its default.
        {"a number for a switch", "version = 2\n[sound]\nsound_in_background = 1\n", false, 0,
         {"notice: Settings in var/zelk.toml that were not valid are back at their defaults: sound.sound_in_background\n"},
         ""},
        {"version 1 reads the old file", "version = 1\n", true, 0, {}, ""},
        {"the old file alone", std::nullopt, true, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        if (c.document) game.dir.write("var/zelk.toml", *c.document);
        if (c.old_file) game.dir.write("var/tov.dat", old_file);
        RunOptions no_screen = quiet();
        no_screen.environment.push_back("SDL_VIDEODRIVER=no-such-driver");
        const ProgramRun run = run_program(game.path(), {}, no_screen);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        const std::string log = game.log();
        std::size_t at = 0;
        for (const std::string& line : c.log) {
            at = log.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        }
        if (!c.standard_error.empty()) {
            EXPECT_NE(run.err.find(c.standard_error), std::string::npos) << run.err;
        }
        if (c.old_file) {
            // The old file's options were taken and the document written from them.
            const std::string written = read_text(game.path() / "var/zelk.toml");
            EXPECT_NE(written.find("mipmapping = 1234\n"), std::string::npos) << written;
            EXPECT_EQ(written.rfind("version = 2\n", 0), 0u) << written;
        }
        const bool reset_told = !c.log.empty() && c.log[0].rfind("notice: Settings", 0) == 0;
        EXPECT_EQ(log.find("notice: Settings in") != std::string::npos, reset_told) << log;
    }
}

// The display and sound options of the document reach the game's own cells at start-up and come
// back from them when the run ends and stores the document again.
TEST(OptionsRun, TheOptionsReachTheGameAndAreStoredBackFromIt) {
    GameFolder game;
    game.dir.write("var/zelk.toml",
                   "version = 2\n[display]\nrenderer = \"nonsense\"\nwindow_mode = \"fullscreen\"\nhud_box = \"4:3\"\n"
                   "split_layout = 2\nquit_pictures = false\nrender_scale = 150\ndraw_threads = 1\n"
                   "[sound]\nsound_in_background = true\n");
    const ProgramRun run = run_program(game.path(), {}, quiet());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = game.log();
    EXPECT_NE(log.find("render: the setting: renderer `nonsense` is not known here (gpu, gl or software): the default order"),
              std::string::npos)
        << log;
    const std::string written = read_text(game.path() / "var/zelk.toml");
    for (const char* line : {"renderer = \"nonsense\"\n", "window_mode = \"fullscreen\"\n", "hud_box = \"4:3\"\n",
                             "split_layout = 2\n", "quit_pictures = false\n", "render_scale = 150\n", "draw_threads = 1\n",
                             "sound_in_background = true\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    // The machine's name is the host's, filled in by the load step and stored with the options.
    char host[256] = {};
    if (::gethostname(host, 255) == 0 && host[0] != 0) {
        EXPECT_NE(written.find(std::string("machine_name = \"") + host), std::string::npos) << written;
    }
}

TEST(OptionsRun, ADamagedSettingsTextIsToldOnce) {
    GameFolder game;
    game.dir.write("var/tov.cfg", "logfile 2\r\nnofmv");
    RunOptions no_screen = quiet();
    no_screen.environment.push_back("SDL_VIDEODRIVER=no-such-driver");
    const ProgramRun run = run_program(game.path(), {}, no_screen);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = game.log();
    const std::string line = "saves: tov.cfg is damaged: the settings text ends with the key\n";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    const std::string notice = "The file tov.cfg is damaged and was not used: the game goes on with its defaults.";
    const std::size_t shown = log.find(notice);
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_EQ(log.find(notice, shown + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace zelk::test
