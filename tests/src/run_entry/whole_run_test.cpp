// The built program in a folder of its own: the help and refusals, the lock and copies, the
// instance folders, the program log and the game-data check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "system/command_line/switch_table.hpp"
#include "zelk/platform/run_entry/single_copy_lock.hpp"
#include "zelk/test/fake_discord.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* first_step = "standalone: start calls system::keep_start_time\n";
// A run shows the one frame that ZELK_FRAMES asks for (RunOptions), and its dump closes the game.
constexpr const char* ended =
    "system::main_loop: leaving (the game was closed)\nstandalone: ending: the game was closed\n";

// The log of a run that went through the start-up into the front end, after its opening lines.
::testing::AssertionResult ran_to_end(const std::string& log, const std::string& opening = "") {
    if (!log.starts_with(opening + first_step))
        return ::testing::AssertionFailure() << "begins otherwise:\n" << log;
    if (!log.ends_with(ended)) return ::testing::AssertionFailure() << "ends otherwise:\n" << log;
    return ::testing::AssertionSuccess();
}

// A game folder whose data file is spelled in other letter cases, with a few settings files and
// the front end's fonts.
struct GameFolder {
    TempDir dir;
    GameFolder() {
        dir.write("FILES/D/GFX/JADE.BUN", "jade");
        dir.write("var/tov.cfg", "settings");
        // An installed folder: its status file keeps the installer's pages away.
        dir.write("var/install.cfg", "status=1\r\n");
        dir.write("var/LogFile.TXT", "old log");
        dir.write("var/setup.ini", "lower ini");
        dir.write("var/SETUP.INI", "upper ini");
        write_language(dir, "FILES/LOCALE/");
        write_front_end_fonts(dir, "FILES/D/FNT");
    }
    const fs::path& path() const { return dir.path(); }
    std::string log(const char* name = "zelk.log") const { return main_thread_lines(read_text(path() / name)); }
};

// A run's front end shows in Discord: the writer thread finds the socket of the runtime folder,
// introduces the game with the built-in id and sends the menus' activity; it ends with the run.
TEST(WholeRun, TheMenusShowInDiscord) {
    GameFolder game;
    TempDir runtime;
    FakeDiscord discord(runtime.path() / "discord-ipc-0");
    RunOptions options;
    options.frames = 120;
    options.environment = {"XDG_RUNTIME_DIR=" + runtime.path().string(), "TMPDIR=" + runtime.path().string()};
    const ProgramRun run = run_program(game.path(), {"--game-data", "/nowhere"}, options);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto frames = discord.wait_for_frames(2);
    ASSERT_GE(frames.size(), 2u) << game.log();
    EXPECT_EQ(frames[0].payload, R"({"v":1,"client_id":"1000000000000000000"})");
    EXPECT_NE(frames[1].payload.find(R"("activity":{"details":"In the menus","assets":{"large_image":"logo")"),
              std::string::npos)
        << frames[1].payload;
    const std::string whole = read_text(game.path() / "zelk.log");
    EXPECT_NE(whole.find("\ndiscord: connected to Discord\n"), std::string::npos) << whole;
    // The writer is stopped before the run's last lines.
    EXPECT_TRUE(ran_to_end(game.log()));
}

// Holds a lock file of the folder as another copy of the program would.
struct HeldLock {
    int fd = -1;
    HeldLock(const fs::path& folder, const std::string& name) {
        fd = run_entry::lock_file((folder / name).string()).descriptor;
        EXPECT_GE(fd, 0);
    }
    ~HeldLock() { ::close(fd); }
};

TEST(WholeRun, HelpAndRefusalsEndBeforeAnythingStarts) {
    TempDir empty;
    const ProgramRun help = run_program(empty.path(), {"--bogus", "-?"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out, system::help_text());
    const ProgramRun bad = run_program(empty.path(), {"--bogus"});
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_EQ(bad.out, "--bogus: is not a switch of this program; `zelk --help` lists them\n");
    EXPECT_TRUE(fs::is_empty(empty.path()));

    // Without standard output the texts go to a message box (none can show here); the codes stay.
    RunOptions closed;
    closed.no_stdout = true;
    EXPECT_EQ(run_program(empty.path(), {"--help"}, closed).exit_code, 0);
    EXPECT_EQ(run_program(empty.path(), {"--bogus"}, closed).exit_code, 2);
}

TEST(WholeRun, AGameFolderRunsToTheEndOfStart) {
    GameFolder game;
    const ProgramRun run = run_program(game.path(), {"--game-data", "/nowhere"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(ran_to_end(game.log()));
    EXPECT_TRUE(fs::exists(game.path() / "zelk.lock"));
    EXPECT_FALSE(fs::exists(game.path() / "instances"));
}

// Without a launch the front end plays the two intro films through the film player first: here
// one that is no film and one that is missing, each traced, and the run goes on to the menus.
// Then one that is an MPEG film, played through to its end.
TEST(WholeRun, TheIntroFilmsGoThroughTheFilmPlayerBeforeTheMenus) {
    GameFolder game;
    game.dir.write("FILES/FMV/intro.mpg", "abc");
    const ProgramRun run = run_program(game.path(), {});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::string log = game.log();
    EXPECT_TRUE(ran_to_end(log));
    // The game data is the run's own folder, so the traced paths are relative to it.
    const std::string films =
        "menu::play_films: runs (mode 0)\n"
        "gfx::play_film: FILES/FMV/intro.mpg not played: neither an AVI nor an MPEG program stream\n"
        "gfx::play_film: FILES/FMV/intro.mpg skipped\n"
        "gfx::play_film: FILES/FMV/logo1.mpg is not there\n"
        "menu::play_films: done\n";
    EXPECT_NE(log.find(films), std::string::npos) << log;

    // The run ends at its one frame: the film's first picture, stretched over the screen.
    TempDir tools;
    MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=64x48:r=25:d=0.2";
    const auto film = ffmpeg_mpeg_film(tools.path(), recipe);
    ASSERT_TRUE(film) << "ffmpeg made no film (tools/packages/film.txt)";
    game.dir.write("FILES/FMV/logo1.mpg", *film);
    const ProgramRun played = run_program(game.path(), {});
    EXPECT_EQ(played.exit_code, 0) << played.out << played.err;
    const std::string played_log = game.log();
    const std::string mpeg =
        "gfx::play_film: FILES/FMV/logo1.mpg: MPEG-1, 5 packets, 25.000 a second, sound 44100 Hz 2 channels, "
        "2.0 s\n"
        "platform: 1 frames shown; the last is in zelk_frame.raw (800 x 600, 32 bits); quitting\n"
        "menu::play_films: done\n";
    EXPECT_NE(played_log.find(mpeg), std::string::npos) << played_log;
    const std::string frame = read_text(game.path() / "zelk_frame.raw");
    ASSERT_EQ(frame.size(), 800u * 600 * 4);
    std::set<std::string> colours;
    for (std::size_t at = 0; at < frame.size(); at += 4 * 97) colours.insert(frame.substr(at, 3));
    EXPECT_GT(colours.size(), 20u) << "the film's picture on the screen";
}

TEST(WholeRun, TheLogIsNamedByTheFreeArgumentAndEmptiedAtStart) {
    GameFolder game;
    game.dir.write("mylog.txt", "an older run\n");
    // The free argument after a switch's value names the log (a launch switch here would start a race).
    EXPECT_EQ(run_program(game.path(), {"--renderer", "software", "mylog.txt"}).exit_code, 0);
    EXPECT_TRUE(ran_to_end(game.log("mylog.txt")));
    EXPECT_FALSE(fs::exists(game.path() / "zelk.log"));
}

// A launch from the command line goes into the front end's first pass; one that names no stage
// of the stage screen ends the program with the launch's refusal, after the start-up, listing
// the stages by their places and English names.
TEST(WholeRun, ALaunchThatNamesNoStageIsRefusedInTheFrontEnd) {
    GameFolder game;
    const ProgramRun run = run_program(game.path(), {"--stage", "nowhere", "--car", "3", "--then", "quit"});
    EXPECT_EQ(run.exit_code, 1);
    const std::string log = game.log();
    EXPECT_NE(log.find("standalone: start calls system::main_loop\n"), std::string::npos) << log;
    EXPECT_NE(log.find("menu::launch: Launch { mode: Single, stage: Some(Name(\"nowhere\")), level: None, "), std::string::npos)
        << log;
    EXPECT_NE(log.find("menu::launch: What the command line asked for cannot start:\n"
                       "stage (set 1) Name(\"nowhere\"): none of these:\n1-1 "),
              std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("\nstandalone: ending: a launch that cannot start\n")) << log;
}

// An arcade level the player has not opened is refused before any race, with the levels' marks.
TEST(WholeRun, AnArcadeLevelThatIsNotOpenIsRefused) {
    GameFolder game;
    const ProgramRun run = run_program(game.path(), {"--mode", "arcade", "--level", "3"});
    EXPECT_EQ(run.exit_code, 1);
    const std::string log = game.log();
    EXPECT_TRUE(log.ends_with(
        "menu::launch: What the command line asked for cannot start:\n"
        "arcade level 3 is not open (the opened marks of levels 2 .. 6: 0 0 0 0 0): win the level before it, or "
        "turn on the Unlock Arcade cheat\nstandalone: ending: a launch that cannot start\n"))
        << log;
}

// A launched race whose stage cannot be loaded closes in order and goes back to the main menu;
// with --then quit the run then ends through the closing path, with code 1 and the reason.
TEST(WholeRun, ALaunchedRaceThatDoesNotFinishEndsAThenQuitRunWithCode1) {
    GameFolder game;
    RunOptions options;
    options.frames = std::nullopt;  // no frame count: only the launch may end this run
    const ProgramRun run = run_program(game.path(), {"--stage", "1-1", "--then", "quit"}, options);
    EXPECT_EQ(run.exit_code, 1);
    const std::string log = game.log();
    EXPECT_NE(log.find("menu::launch: Launch { mode: Single, stage: Some(Place { rally: 1, stage: 1 }), "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("recover: back to the main menu: "), std::string::npos) << log;
    EXPECT_NE(log.find("\nmenu::launch: the race did not finish; leaving (--then quit): "), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("system::main_loop: leaving (the launched race did not finish)\n"
                              "standalone: ending: the launched race did not finish\n"))
        << log;
}

TEST(WholeRun, ASecondCopyEndsEarlyOrRunsBesideWithAllowAnother) {
    GameFolder game;
    HeldLock first(game.path(), "zelk.lock");
    const ProgramRun refused = run_program(game.path(), {});
    EXPECT_EQ(refused.exit_code, 3);
    EXPECT_EQ(refused.out,
              "Another copy of the program is already running in this folder.\nTwo copies write the same "
              "options and "
              "saved games; to start this one beside it anyway, run it with --allow-another.\n");

    EXPECT_EQ(run_program(game.path(), {"--allow-another"}).exit_code, 0);
    EXPECT_TRUE(fs::exists(game.path() / "zelk.lock.2"));
    EXPECT_TRUE(ran_to_end(
        game.log("zelk-2.log"),
        std::string("standalone: copy 2 in this folder (--allow-another): the options, saved games and the "
                    "game's log are shared with the others\n")));
    // A log named on the command line keeps its name for copy 2.
    EXPECT_EQ(run_program(game.path(), {"--allow-another", "other.log"}).exit_code, 0);
    EXPECT_TRUE(fs::exists(game.path() / "other.log"));
}

TEST(WholeRun, EightCopiesAreTheMost) {
    GameFolder game;
    std::vector<std::unique_ptr<HeldLock>> held;
    held.push_back(std::make_unique<HeldLock>(game.path(), "zelk.lock"));
    for (int n = 2; n <= 8; ++n)
        held.push_back(std::make_unique<HeldLock>(game.path(), "zelk.lock." + std::to_string(n)));
    const ProgramRun ninth = run_program(game.path(), {"--allow-another"});
    EXPECT_EQ(ninth.exit_code, 3);
    EXPECT_EQ(ninth.out, "8 copies of the program already run in this folder.\n");
}

TEST(WholeRun, AnInstanceGetsItsOwnFoldersLockAndLog) {
    GameFolder game;
    ASSERT_EQ(run_program(game.path(), {"--instance", "3"}).exit_code, 0);
    const fs::path var = game.path() / "instances/3/var";
    EXPECT_EQ(read_text(var / "tov.cfg"), "settings");
    EXPECT_EQ(read_text(var / "SETUP.INI"), "upper ini");
    EXPECT_FALSE(fs::exists(var / "setup.ini"));
    EXPECT_FALSE(fs::exists(var / "LogFile.TXT"));
    EXPECT_TRUE(fs::exists(game.path() / "zelk.lock.3"));
    EXPECT_TRUE(ran_to_end(
        game.log("zelk-3.log"),
        std::string(
            "standalone: instance 3 of this folder: its own var and savedata are in instances/3/\n")));

    // An existing instance folder is not touched.
    game.dir.write("var/new.cfg", "new");
    ASSERT_EQ(run_program(game.path(), {"--instance=3"}).exit_code, 0);
    EXPECT_FALSE(fs::exists(var / "new.cfg"));

    HeldLock running(game.path(), "zelk.lock.3");
    const ProgramRun second = run_program(game.path(), {"--instance", "3"});
    EXPECT_EQ(second.exit_code, 3);
    EXPECT_EQ(
        second.out,
        "Instance 3 of the program already runs in this folder.\nStart another number with --instance, or "
        "none.\n");
}

TEST(WholeRun, InstanceOneIsTheFoldersOwn) {
    GameFolder game;
    ASSERT_EQ(run_program(game.path(), {"--instance", "1"}).exit_code, 0);
    EXPECT_TRUE(ran_to_end(game.log()));
    EXPECT_FALSE(fs::exists(game.path() / "instances"));
    EXPECT_FALSE(fs::exists(game.path() / "zelk.lock.1"));
}

TEST(WholeRun, HudWithoutRenderReplayEndsEarly) {
    GameFolder game;
    const ProgramRun run = run_program(game.path(), {"--hud", "31,0"});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "--hud goes with --render-replay\n");
    EXPECT_FALSE(fs::exists(game.path() / "zelk.log"));
}

TEST(WholeRun, GameDataFromAnotherFolder) {
    TempDir here;
    GameFolder game;
    const ProgramRun run = run_program(here.path(), {"--game-data", game.path().string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("zelk: the game's data (" + game.path().string() + ") is picked\n"),
              std::string::npos);
    EXPECT_TRUE(ran_to_end(game.log()));
    EXPECT_TRUE(fs::is_empty(here.path()));

    const ProgramRun refused = run_program(here.path(), {"--game-data", here.path().string()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("zelk: " + here.path().string() + ": no game data here"), std::string::npos);
}

TEST(WholeRun, NoGameDataAndThePickerQuit) {
    TempDir empty;
    RunOptions options;
    options.terminate_after = std::chrono::milliseconds(1000);
    const ProgramRun run = run_program(empty.path(), {}, options);
    EXPECT_EQ(run.exit_code, 1);
    // SDL may say something of its own first.
    EXPECT_TRUE(run.err.ends_with("zelk: no game data in this folder, and none was picked.\n")) << run.err;
}

// An intro film that is an AVI of IV41 pictures (the player goes by its bytes, not its name)
// plays through the decoder in a real run: its first picture is the one frame the run shows,
// flat over the whole screen, and the window's close after it ends the film and the run.
TEST(WholeRun, AnAviIntroFilmPlaysItsPictures) {
    GameFolder game;
    const auto grey = [](std::uint32_t, std::uint32_t) { return 128; };
    game.dir.write("FILES/FMV/logo1.mpg",
                   iv41_avi({write_iv41_frame(iv41_intra(160, 120, grey, 100, 150)), write_iv41_empty_frame(5)}, 160, 120));
    const ProgramRun run = run_program(game.path(), {});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::string log = game.log();
    EXPECT_NE(log.find("gfx::play_film: FILES/FMV/logo1.mpg: AVI 160 x 120, IV41, 66666 us a frame\n"
                       "platform: 1 frames shown; the last is in zelk_frame.raw (800 x 600, 32 bits); quitting\n"
                       "menu::play_films: done\n"),
              std::string::npos)
        << log;
    const std::string frame = read_text(game.path() / "zelk_frame.raw");
    ASSERT_EQ(frame.size(), 800u * 600u * 4u);
    EXPECT_NE(frame.substr(0, 4), std::string(4, '\0'));
    for (std::size_t at = 0; at < frame.size(); at += 4) ASSERT_EQ(frame.compare(at, 4, frame, 0, 4), 0) << at;
}

}  // namespace
}  // namespace zelk::test
