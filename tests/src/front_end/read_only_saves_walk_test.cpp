// A race whose recording cannot be written, as a player meets it: the saves' folder of replays
// cannot take a file (read-only for a player; for root, whom no folder's rights stop, a file
// stands in its place). The race runs and says at its start, once, that it is not recorded and
// why; the review's "Save replay" says why the replay cannot be saved; the options are still
// saved at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "walked_game.hpp"

namespace zelk::test {
namespace read_only_saves_walk_test {

namespace fs = std::filesystem;

// The replays' folder made one that cannot take the recording.
void make_replays_unwritable(const fs::path& folder) {
    const fs::path replays = folder / "savedata/replay";
    if (::geteuid() == 0) {
        fs::remove_all(replays);
        std::ofstream(replays) << "a file where the replays' folder was\n";
        return;
    }
    for (const fs::path& below : {replays, folder / "savedata"})
        fs::permissions(below, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
}

// The line of words in a box of the screen (its inks lighter than `ink_above` read as black on
// white, when given), read on grabs until it holds `words` (upper case or not); false when no
// grab showed them.
bool line_shows(WalkedGame& run, GrabBox box, std::string_view words, std::string& read, std::uint32_t ink_above = 0,
                std::uint32_t scale = 2) {
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const ScreenGrab shown = run.game->grab_until([&](const ScreenGrab& grab) {
        read = read_words(*run.game, grab, box, scale, {}, ink_above).value_or("");

        return upper(read).find(upper(std::string(words))) != std::string::npos;
    });
    return shown.present();
}

// The game's 800 x 600 window on the walk's 1024 x 768 screen, centred.
constexpr std::uint32_t window_x = 112, window_y = 84;

TEST(ReadOnlySaves, ARaceNotRecordedSaysSoAtItsStartOnceAndSaveReplaySaysWhy) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    make_replays_unwritable(run.folder.path());
    fs::remove(run.folder.path() / "var/zelk.toml");
    run.environment = {"ZELK_NO_ERROR_DIALOG"};
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(run.into_a_single_rally());
    WALK(walk.wait("drive: the race's notice: not recorded: savedata/replay: "));
    std::string read;
    // The race's notice, in light letters over the sky above the road (read as dark ink on white).
    EXPECT_TRUE(line_shows(run, {window_x, window_y + 100, window_x + 800, window_y + 200}, "not recorded", read, 200, 2))
        << read << "\n" << run.log();
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    // The review's third item saves the replay: there is none, and the notice says why.
    WALK(walk.move("Down"));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::replay_viewer: the replay cannot be saved: savedata/replay: "));
    WALK(walk.wait("error_dialog::stop_dialog: takes keys"));
    // The notice's first line of text in the dialog's panel.
    EXPECT_TRUE(line_shows(run, {window_x + 50, window_y + 245, window_x + 750, window_y + 275}, "cannot be saved", read))
        << read << "\n" << run.log();
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    const std::string log = run.log();
    EXPECT_EQ(count_of(log, "drive: the race's notice: not recorded"), 1u) << log;
    EXPECT_TRUE(fs::is_regular_file(run.folder.path() / "var/zelk.toml")) << "the options were not saved";
}

}  // namespace read_only_saves_walk_test
}  // namespace zelk::test
