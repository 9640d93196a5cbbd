// The screens of the demo folder read as words: each walk keeps the game's own screenshot of every
// screen it stands on, tesseract reads it, and a numbered placeholder ("Text 536", what the demo
// language would show for a text without words) fails the walk naming the screen. The front end's
// menu pages with the network page and its settings and the save-code page, the time trial's screens to the service
// area, and the installer's and uninstaller's pages (a folder without its status file, and one
// started with -u). The other walks (walked_game.hpp) read every screenshot they keep the same way.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "walked_game.hpp"
#include "zelk/demo/demo_words.hpp"
#include "zelk/demo/files/installer_files.hpp"
#include "zelk/test/screen_words.hpp"

namespace zelk::test {
namespace screen_walk_test {

constexpr std::string_view options = "menu::options_loop";

// Whether a shot shows texts on its backdrop: enough pixels unlike its top left corner's.
bool drawn(const ScreenGrab& shot) {
    std::size_t inked = 0;
    for (const std::uint32_t pixel : shot.pixels) inked += pixel != shot.pixels.front();
    return inked > 400;
}

// The screens read so far and the placeholders found, "screen: Text N" a line.
struct Readings {
    std::size_t screens = 0;
    std::string numbered;
};

// Shoots the screen the game stands on (until the shot differs from `before` when one is given,
// as a page a key led to draws some frames after it takes keys) and reads its words.
::testing::AssertionResult read_screen(PlayedGame& game, const std::filesystem::path& folder, std::string_view screen,
                                       Readings& readings, const ScreenGrab* before = nullptr) {
    std::string why;
    const auto shows = [&](const ScreenGrab& g) {
        return drawn(g) && (!before || pixels_differing(*before, g, 0, 0, g.width, g.height) > 400);
    };
    if (!snapshot_until(game, folder, shows, &why)) return ::testing::AssertionFailure() << screen << ": no screenshot: " << why;
    const auto shots = snapshot_files(folder);
    const std::optional<std::string> words = screen_words(game, shots.back());
    if (!words) return ::testing::AssertionFailure() << screen << ": tesseract read nothing of " << shots.back();
    ++readings.screens;
    for (const std::string& placeholder : numbered_placeholders(*words))
        readings.numbered += fmt::format("{}: {}\n", screen, placeholder);
    return ::testing::AssertionSuccess();
}

#define READ_SCREEN(run, screen) ASSERT_TRUE(read_screen(*run.game, run.folder.path(), screen, readings)) << run.log()

TEST(ScreenWalk, TheMenuPagesReadAsWords) {
    START_WALK(run);
    Readings readings;
    READ_SCREEN(run, "the main menu");
    // The network page and its settings screen (its third item), no session hosted or joined.
    WALK(network_from_main_menu(walk));
    READ_SCREEN(run, "the network page");
    for (int k = 0; k < 2; ++k) WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::net_screens::settings_screen: takes keys"));
    READ_SCREEN(run, "the network settings screen");
    WALK(walk.press("Escape", "menu::network_rally_loop: takes keys"));
    WALK(walk.back("menu::main_menu_loop"));
    // The main menu stands on its network item: the options are the next one.
    WALK(walk.move("Right"));
    WALK(walk.open(options));
    READ_SCREEN(run, "the options");
    // Each page of the options in turn: the rows from the first, the walk going down to each.
    struct Page {
        int downs;
        std::string_view loop, screen;
    };
    for (const Page& page : {Page{0, "menu::player_details_loop", "the player details"},
                             Page{1, "menu::information_loop", "the information page"},
                             Page{2, "menu::audio_setup_loop", "the sound page"},
                             Page{1, "menu::visual_options_loop", "the graphics page"},
                             Page{2, "menu::advanced_loop", "the advanced page"}}) {
        for (int k = 0; k < page.downs; ++k) WALK(walk.move("Down"));
        WALK(walk.open(page.loop));
        READ_SCREEN(run, page.screen);
        WALK(walk.back(options));
    }
    // The save-code page (the next item) takes no screenshot key: the screen's own grab is read,
    // once it shows another picture than the options'.
    WALK(walk.move("Down"));
    const ScreenGrab on_options = run.game->grab();
    WALK(walk.move("Return"));
    const ScreenGrab save_code = run.game->grab_changed_from(on_options, 0, 0, on_options.width, on_options.height, 20000);
    ASSERT_TRUE(save_code.present()) << run.log();
    const std::optional<std::string> words = screen_words(*run.game, save_code, run.folder.path());
    ASSERT_TRUE(words);
    ++readings.screens;
    for (const std::string& placeholder : numbered_placeholders(*words)) readings.numbered += "the save-code page: " + placeholder + "\n";
    EXPECT_EQ(readings.numbered, "") << readings.screens << " screens read";
    EXPECT_EQ(readings.screens, 10u);
}

TEST(ScreenWalk, TheTimeTrialsScreensToTheServiceAreaReadAsWords) {
    START_WALK(run);
    Readings readings;
    WALK(time_trial_from_main_menu(walk));
    READ_SCREEN(run, "the start-rally page");
    WALK(walk.open("menu::time_trial_select_players_loop"));
    READ_SCREEN(run, "the players page");
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    READ_SCREEN(run, "the car screen");
    WALK(walk.press("Return", "menu::time_trial_select_stage_loop: takes keys"));
    READ_SCREEN(run, "the stage choice");
    WALK(service_area_from_stage_choice(walk));
    READ_SCREEN(run, "the service area");
    EXPECT_EQ(readings.numbered, "") << readings.screens << " screens read";
}

// The installer's own pages, started in a folder whose status file is gone (its first page, and
// the destination page after Return) and with -u (the uninstall question). The run's home is a
// folder of the test's own: nothing the pages offer lies outside it.
struct InstallerRun {
    VirtualDisplay display{"1024x768x24"};
    TempDir folder;
    explicit InstallerRun(MessageOf language = nullptr) {
        DemoFolder demo = demo_folder();
        for (InstallerFile& file : installer_files()) demo.files.push_back({file.path, std::move(file.bytes), FolderReader::installer});
        write_folder(folder.path(), demo);
        if (language) folder.write("files/english/locale/lexicon.txt", lexicon_source(language_messages, language));
        std::filesystem::create_directories(folder.path() / "home");
    }
    std::unique_ptr<PlayedGame> start(const std::vector<std::string>& arguments) const {
        return std::make_unique<PlayedGame>(display, folder.path(), arguments,
                                            std::vector<std::string>{"HOME=" + (folder.path() / "home").string(), "XDG_DATA_HOME"});
    }
};

std::string language_without_the_uninstall_question(std::uint32_t k) {
    return k == 183 ? numbered_message(k) : demo_language_message(k);
}

TEST(ScreenWalk, TheInstallersAndUninstallersPagesReadAsWords) {
    Readings readings;
    {
        InstallerRun run;
        if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
        std::filesystem::remove(run.folder.path() / "var/install.cfg");
        const auto game = run.start({});
        ASSERT_TRUE(read_screen(*game, run.folder.path(), "the installer's first page", readings)) << game->log();
        const ScreenGrab first = game->grab();
        ASSERT_TRUE(game->key("Return"));
        ASSERT_TRUE(read_screen(*game, run.folder.path(), "the installer's destination page", readings, &first)) << game->log();
        game->stop();
    }
    {
        InstallerRun run;
        const auto game = run.start({"-u"});
        ASSERT_TRUE(read_screen(*game, run.folder.path(), "the uninstall question", readings)) << game->log();
        game->stop();
    }
    EXPECT_EQ(readings.numbered, "") << readings.screens << " screens read";

    // The same page in a language without the question's words: the reading finds its placeholder.
    InstallerRun numbered(language_without_the_uninstall_question);
    const auto game = numbered.start({"-u"});
    Readings with_hole;
    ASSERT_TRUE(read_screen(*game, numbered.folder.path(), "the uninstall question", with_hole)) << game->log();
    // (The reader may take a digit of the placeholder's for another.)
    EXPECT_NE(with_hole.numbered.find("the uninstall question: Text 1"), std::string::npos) << with_hole.numbered;
    game->stop();
}

}  // namespace screen_walk_test
}  // namespace zelk::test
