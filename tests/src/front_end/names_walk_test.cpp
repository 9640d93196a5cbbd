// Names typed as a player types them in the demo folder, and kept over the next start: at the time
// trial's service area the save set-up page's empty slot 1 named "Mud" (its file written, the
// text field standing at the slot's line), and on the next start the same slot's entry, left
// empty, brings back the name the start read from that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace names_walk_test {

constexpr std::string_view save_setup = "menu::save_setup_loop";

// From the main menu to the save set-up page's slot 1 (its item 2) and Return on it.
WalkStep to_setup_slot_one(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep service = run.to_service_area(); !service) return service;
    // The service area opens on its item 1; the save set-up item (21) is the one above it.
    if (WalkStep up = walk.move("Up"); !up) return up;
    if (WalkStep page = walk.open(save_setup); !page) return page;
    // The page opens on its first slot (item 1); slot 1 is the next one down.
    if (WalkStep down = walk.press("Down", fmt::format("{}: key 107 taken, item 2", save_setup)); !down) return down;
    return walk.press("Return", fmt::format("{}: key 28 taken, item 2", save_setup));
}

TEST(NamesWalk, ANamedSetUpIsWrittenAndItsNameIsThereOnTheNextStart) {
    START_WALK(run);
    WALK(to_setup_slot_one(run));
    WALK(walk.wait("shell::text_input: on"));
    // The text field stands at the entry's line: slot 1's row on the page.
    WALK(walk.wait("shell::text_input: the field at line 97"));
    WALK(walk.type("Mud", "typed, 3 characters"));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 3 characters"));
    const std::filesystem::path file = run.folder.path() / "savedata/carsetup/carset01";
    ASSERT_TRUE(std::filesystem::exists(file)) << run.log();
    const std::string bytes = file_text(file);
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(bytes.substr(0, 4), "CRSU");
    EXPECT_EQ(bytes.substr(16, 4), std::string("Mud\0", 4));
    EXPECT_EQ(run.game->stop(), 0) << run.log();

    // The next start: Return on the slot empties its name for typing; Return again on the empty
    // name puts back the one the start read, all three characters of it.
    WALK(run.start());
    WALK(to_setup_slot_one(run));
    WALK(run.walk->wait("shell::text_input: on"));
    WALK(run.walk->press("Return", "menu::name_entry: key 28 taken, 3 characters"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace names_walk_test
}  // namespace zelk::test
