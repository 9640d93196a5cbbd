// Whole runs of the program with SDL's dummy audio driver, with sound switched off and with no
// SDL audio at all: what the audio thread writes to the game log, and a clean end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// Each test builds a temporary game folder, runs the whole program on it to its end, and then
// judges the run by its exit code and by var/logfile.txt. The folder's files must be written
// before the run, and the log read after it. Sound is steered from outside alone: by the SDL
// driver named in the environment, by an argument, or by a line in var/tov.cfg. in_order proves
// which lines came and in what order, while a separate find proves that a line never came.
struct SoundFolder {
    TempDir dir;
    explicit SoundFolder(std::string settings = "") {
        dir.write("files/d/gfx/jade.bun", std::string(100, 'j'));
        // Settings go in after the logfile line as they stand, so each one must bring its own line
        // end, as "noaudio 1\r\n" does.
        dir.write("var/tov.cfg", "logfile 2\r\n" + settings);
        dir.write("var/install.cfg", "status=1\r\n");
        dir.write("lang.cfg", "lang1=English:english\\\r\n");
        write_language(dir, "files/english/locale/");
    }
    std::string game_log() const { return read_text(dir.path() / "var/logfile.txt"); }
};

// Whether the pieces come in this order in the text.
::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << piece << "\n" << text;
        // Searching on from the end of a match means a piece listed twice must stand twice in the
        // text: "AUD: open sound" below has to come once before "SAM: 00011221" and once after it.
        // Other text may lie between the pieces.
        at += piece.size();
    }
    return ::testing::AssertionSuccess();
}

RunOptions with_audio_driver(const std::string& driver) {
    RunOptions options;
    // SDL takes its driver names from the environment, and a subsystem given a name it does not
    // know fails to start. Video is set to fail in all these runs; audio fails only when the
    // caller passes such a name.
    options.environment = {"SDL_AUDIODRIVER=" + driver, "SDL_VIDEODRIVER=no-such-driver", "ZELK_NO_ERROR_DIALOG=1"};
    return options;
}

TEST(AudioRun, TheDummyDeviceOpensWithTheStandardModesAndTheThreadEndsInTime) {
    SoundFolder game;
    const ProgramRun run = run_program(game.dir.path(), {}, with_audio_driver("dummy"));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = game.game_log();
    EXPECT_TRUE(in_order(log, {"AUDIOTDB:START\r\n", "AUD: open sound\r\n", "AUD: Using modes 00011221 00011221\r\n",
                               "AUD: close sound\r\n", "SAM: 00011221\r\n", "AUD: open sound\r\n", "SAM: OK\r\n",
                               "AUDIOTDB:QUIT\r\n"}));
    // A second search from the top of the log: the shutdown lines are held to their own order, not
    // to a place among the audio lines.
    EXPECT_TRUE(in_order(log, {"SHUTDOWN:START\r\n", "SHUTDOWN:workers ended\r\n"}));
}

TEST(AudioRun, SoundSwitchedOffGoesFromTheStartLineToTheEnd) {
    struct Case {
        std::vector<std::string> arguments;
        std::string settings;
    };
    const Case cases[] = {{{"-a"}, ""}, {{}, "noaudio 1\r\n"}, {{}, "nosound 1\r\n"}};
    for (const Case& c : cases) {
        // A new folder for each case, so that no log of an earlier run can satisfy the checks.
        SoundFolder game(c.settings);
        const ProgramRun run = run_program(game.dir.path(), c.arguments, with_audio_driver("dummy"));
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const std::string log = game.game_log();
        EXPECT_TRUE(in_order(log, {"AUDIOTDB:START\r\n", "AUDIOTDB:QUIT\r\n", "SHUTDOWN:workers ended\r\n"}))
            << c.settings;
        // in_order accepts extra lines between its pieces, so only this search shows that no
        // device was opened.
        EXPECT_EQ(log.find("AUD: open sound"), std::string::npos) << c.settings;
    }
}

TEST(AudioRun, WithoutSdlAudioTheGameRunsSilentAndEndsWell) {
    SoundFolder game;
    const ProgramRun run = run_program(game.dir.path(), {}, with_audio_driver("no-such-driver"));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(in_order(game.game_log(),
                         {"AUDIOTDB:START\r\n", "AUD: open failed: no sound driver or device\r\n",
                          "AUD: Using modes 00000000 00000000\r\n", "AUDIOTDB:QUIT\r\n", "SHUTDOWN:workers ended\r\n"}));
    EXPECT_EQ(game.game_log().find("SAM:"), std::string::npos);
}

}  // namespace
}  // namespace zelk::test
