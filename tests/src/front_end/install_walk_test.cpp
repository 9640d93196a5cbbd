// The install and the uninstall as a new user meets them: the folder README's writer makes, whose
// status file is taken away so that its game data counts as not installed yet, the game started
// there, its installer's pages walked with real keys into the user's data folder (a folder of the
// test's own), the installed copy that the install starts walked to its main menu and left; then
// `./zelk -u` in the installed copy, each answer of its question from the same installed copy.
// The pages are read as a player reads them (tesseract) and the folders are looked at after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "zelk/test/menu_walk.hpp"
#include "zelk/test/menu_ways.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/temp_dir.hpp"

extern char** environ;

namespace zelk::test {
namespace install_walk_test {

namespace fs = std::filesystem;

// The game's 800 x 600 window on the walk's 1024 x 768 screen, centred.
constexpr std::uint32_t window_x = 112, window_y = 84;

// The file names below a folder, "/" between parts (folders end in "/").
std::set<std::string> names_below(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        names.insert(fs::relative(it->path(), folder).string() + (it->is_directory() ? "/" : ""));
    return names;
}

// Whether the box of the grab holds the pages' gold ink (the lit item, and the question's label).
bool gold_in(const ScreenGrab& grab, GrabBox box) {
    for (std::uint32_t y = box.y0; y < box.y1; ++y)
        for (std::uint32_t x = box.x0; x < box.x1; ++x) {
            const std::uint32_t pixel = grab.at(x, y);
            const std::uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
            if (red > 200 && green > 150 && green < 225 && blue < 130) return true;
        }
    return false;
}

// Whether a band of the page, the width of its text area's margins at both sides, holds anything
// but the backdrop: a text that runs past the area.
bool margins_clear(const ScreenGrab& grab, std::uint32_t y0, std::uint32_t y1) {
    const std::uint32_t backdrop = grab.at(window_x + 10, y0);
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x : {window_x, window_x + 800 - 40})
            for (std::uint32_t k = 0; k < 40; ++k)
                if (grab.at(x + k, y) != backdrop) return false;
    return true;
}

// The pages' texts are light on a dark blue backdrop: read as dark ink on white.
constexpr std::uint32_t page_ink = 128;

// A reading's words on one line, one space between them: a page breaks its lines where its
// width says, which a longer folder name moves.
std::string one_line(const std::string& words) {
    std::string line;
    for (char c : words) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!space) line += c;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    return line;
}

// What tesseract reads on the screen, once it holds every one of `words`: the reading, or why not.
::testing::AssertionResult screen_reads(PlayedGame& game, const fs::path& scratch, const std::vector<std::string>& words,
                                        std::string* read = nullptr, ScreenGrab* shown = nullptr) {
    std::string last;
    const ScreenGrab grab = game.grab_until([&](const ScreenGrab& now) {
        last = one_line(screen_words(game, now, scratch, page_ink).value_or(""));
        return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return last.find(w) != std::string::npos; });
    });
    if (read) *read = last;
    if (shown) *shown = grab;
    if (!grab.present()) {
        std::string wanted;
        for (const std::string& w : words) wanted += " \"" + w + "\"";
        return ::testing::AssertionFailure() << "the screen never read" << wanted << "; the last reading: " << last;
    }
    return ::testing::AssertionSuccess();
}

// The folder README's writer makes, written by the writer itself; its exit code.
int write_demo_folder(const fs::path& folder, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string writer = ZELK_MAKE_DEMO_FOLDER, target = folder.string();
    std::vector<char*> argv{const_cast<char*>(writer.c_str()), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The process id the install's last line names for the installed copy it started; 0 for none.
pid_t started_copy(const std::string& log) {
    constexpr std::string_view mark = ": started, process ";
    const std::size_t at = log.find(mark);
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::stol(log.substr(at + mark.size())));
}

// The road: the demo folder at `source`, the user's data folder at `data`, where the installer
// offers `installed`.
struct InstallRoad {
    VirtualDisplay display{"1024x768x24"};
    TempDir top;
    fs::path source = top.path() / "rally", data = top.path() / "data", installed = data / "oskevar";
    std::vector<std::string> environment{"XDG_DATA_HOME=" + data.string()};
    std::unique_ptr<PlayedGame> game;
    std::unique_ptr<MenuWalk> walk;

    // The writer's folder, as a new user would have it to install from.
    ::testing::AssertionResult write_source() {
        if (const int code = write_demo_folder(source, top.path() / "writer.out"); code != 0)
            return ::testing::AssertionFailure() << "the writer ended with " << code << ": "
                                                 << file_text(top.path() / "writer.out");
        fs::create_directories(data);
        // The folder counts as installed while it holds its status file; without it, the game
        // started there installs it.
        fs::remove(source / "var/install.cfg");
        return ::testing::AssertionSuccess();
    }
    // The game started in the source folder, standing on the installer's first page.
    WalkStep start() {
        game = std::make_unique<PlayedGame>(display, source, std::vector<std::string>{}, environment);
        walk = std::make_unique<MenuWalk>(*game);
        // The pointer out of the pages' way.
        (void)game->xdotool({"mousemove", "1023", "767"});
        return walk->wait("install::installer: page 3 takes keys, item 0");
    }
    // From the first page, "Install", then the offered folder taken (Return ends its editing)
    // until the closing page of the copy.
    WalkStep install_to_the_last_page() {
        if (WalkStep folder = walk->press("Return", "install::installer: page 5 takes keys"); !folder) return folder;
        return walk->press("Return", "install::installer: the closing page takes keys");
    }
    // The last page left: the game ends and the installed copy it started stands at its main
    // menu (its films skipped), then is left as a player leaves it.
    WalkStep on_into_the_installed_copy_and_out() {
        if (WalkStep left = walk->press("Return", "install::installer: the closing page has been left"); !left) return left;
        if (WalkStep started = walk->wait(": started, process "); !started) return started;
        if (WalkStep ended = walk->ended(); !ended) return ended;
        const pid_t copy = started_copy(game->log());
        if (copy <= 0) return {"no process named for the installed copy"};
        std::unique_ptr<PlayedGame> installed_game = PlayedGame::adopt(display, installed, copy);
        MenuWalk installed_walk(*installed_game);
        if (WalkStep menu = main_menu_after_films(*installed_game, installed_walk); !menu) return menu;
        if (WalkStep asked = installed_walk.press("Escape", "menu::leave_question_loop: takes keys"); !asked) return asked;
        if (WalkStep yes = installed_walk.move("Left"); !yes) return yes;
        if (WalkStep done = installed_walk.press("Return", "menu::run_front_end: done"); !done) return done;
        return installed_walk.ended();
    }
};

TEST(InstallerRoadWalk, TheDemoFolderInstallsItsLastPageSaysWhatWasNotCopiedAndTheInstalledCopyPlays) {
    InstallRoad road;
    if (!road.display.running()) GTEST_SKIP() << "no virtual X display: " << road.display.why();
    ASSERT_TRUE(road.write_source());
    WALK(road.start());
    PlayedGame& game = *road.game;
    MenuWalk& walk = *road.walk;
    const fs::path& scratch = road.top.path();
    EXPECT_TRUE(screen_reads(game, scratch, {"Rally", "Install", "Play the installed game", "Uninstall", "Quit"}))
        << game.log();
    // The folder page, left with Escape (back to the first page), then taken.
    WALK(walk.press("Return", "install::installer: page 5 takes keys"));
    EXPECT_TRUE(screen_reads(game, scratch, {"Install into this folder"}));
    WALK(walk.press("Escape", "install::installer: page 3 takes keys"));
    WALK(road.install_to_the_last_page());
    // The demo folder holds no readme or manual: the last page says where the game went, that
    // those two were not copied, naming them, and that a key goes on; none of it runs off the page.
    ScreenGrab last;
    EXPECT_TRUE(screen_reads(game, scratch,
                             {"The game was installed into", "2 files not copied", "readme.txt", "manual.pdf",
                              "Press a key to go on"},
                             nullptr, &last))
        << game.log();
    if (last.present()) {
        EXPECT_TRUE(margins_clear(last, window_y + 150, window_y + 550)) << "a line runs off the page";
    }
    WALK(road.on_into_the_installed_copy_and_out());
    EXPECT_EQ(game.stop(), 0) << game.log();

    const std::string log = game.log();
    EXPECT_NE(log.find("install: the install ended with 2 files not copied: "), std::string::npos) << log;
    EXPECT_EQ(log.find("the install ended: Ok(Success)"), std::string::npos) << log;
    // The installed copy: the game's program, its data, its status; the items that start it and
    // uninstall it, but none for the readme that is not there.
    for (const char* file : {"zelk", "var/install.cfg", "var/tov.zog", "files/d/gfx/jade.bun"})
        EXPECT_TRUE(fs::is_regular_file(road.installed / file)) << file;
    const fs::path apps = road.data / "applications";
    EXPECT_TRUE(fs::is_regular_file(apps / "oskevar-rally.desktop")) << log;
    EXPECT_TRUE(fs::is_regular_file(apps / "oskevar-uninstall-rally.desktop")) << log;
    EXPECT_FALSE(fs::exists(apps / "oskevar-view-readme.desktop"));
    // The installed copy ran and kept its options, as a player's game does.
    EXPECT_TRUE(fs::is_regular_file(road.installed / "var/zelk.toml"));
}

// Each answer of `./zelk -u`, from the same installed copy (the data folder as the install and a
// run of the installed copy left it, put back before each): the question opens on Cancel; each
// answer ends on a page that says what was removed, and the folder is left as it says.
TEST(UninstallWalk, EachAnswerEndsOnAPageThatSaysWhatWasRemovedAndTheFolderIsLeftSo) {
    InstallRoad road;
    if (!road.display.running()) GTEST_SKIP() << "no virtual X display: " << road.display.why();
    ASSERT_TRUE(road.write_source());
    WALK(road.start());
    WALK(road.install_to_the_last_page());
    WALK(road.on_into_the_installed_copy_and_out());
    road.game.reset();
    const fs::path kept = road.top.path() / "data-installed";
    fs::copy(road.data, kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::set<std::string> installed = names_below(road.installed);
    const fs::path scratch = road.top.path();

    struct Case {
        const char* answer;
        int ups;  // from Cancel, the question's last answer
        std::vector<std::string> page;
        // What the installed folder holds after: none when it is gone.
        std::optional<std::set<std::string>> left;
    };
    std::set<std::string> saved_data;
    for (const std::string& name : installed)
        if (name.starts_with("var/") || name.starts_with("savedata/")) saved_data.insert(name);
    const Case cases[] = {
        {"Yes, remove it all", 2, {"The game and its saved data were removed from", "Press a key to go on"}, std::nullopt},
        {"Yes, but keep my saved data", 1, {"The game was removed from", "saved data", "stays there", "Press a key to go on"},
         saved_data},
        {"Cancel", 0, {"Nothing was removed", "Press a key to go on"}, installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(road.data);
        fs::copy(kept, road.data, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        PlayedGame game(road.display, road.installed, {"-u"}, road.environment,
                        PlayedProgram{road.installed / "zelk", road.top.path() / "uninstall.out"});
        MenuWalk walk(game);
        (void)game.xdotool({"mousemove", "1023", "767"});
        // The question, lit on Cancel (its third answer, screen row 480), the other two not.
        WALK(walk.wait("install::installer: page 0 takes keys, item 3"));
        EXPECT_TRUE(screen_reads(game, scratch,
                                 {"Remove the game from this folder?", "Yes, remove it all", "keep my saved data", "Cancel"}));
        const ScreenGrab lit = game.grab_until([](const ScreenGrab& g) { return gold_in(g, {450, 470, 620, 492}); });
        ASSERT_TRUE(lit.present()) << "Cancel is never lit";
        EXPECT_FALSE(gold_in(lit, {400, 416, 680, 438}) || gold_in(lit, {400, 443, 680, 465}));
        for (int k = 0; k < c.ups; ++k) WALK(walk.move("Up"));
        ASSERT_TRUE(game.key("Return"));
        std::string read;
        EXPECT_TRUE(screen_reads(game, scratch, c.page, &read)) << file_text(road.top.path() / "uninstall.out");
        // The page's key ends the program; the log that would say when the page takes keys is
        // gone with the folder, so the key is pressed until the program has ended.
        for (int k = 0; k < 100 && game.running(); ++k) {
            (void)game.key("Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        EXPECT_FALSE(game.running()) << "the closing page did not end with a key";
        EXPECT_EQ(game.stop(), 0) << file_text(road.top.path() / "uninstall.out");
        if (!c.left) {
            EXPECT_FALSE(fs::exists(road.installed)) << ::testing::PrintToString(names_below(road.installed));
            EXPECT_FALSE(fs::exists(road.data / "applications/oskevar-rally.desktop"));
        } else {
            // Kept saved data keeps var and savedata whole (the game's log and lock go); Cancel
            // keeps every file, the run's own log written again as every run writes it.
            EXPECT_EQ(names_below(road.installed), *c.left);
        }
    }
}

}  // namespace install_walk_test
}  // namespace zelk::test
