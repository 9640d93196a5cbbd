// Names typed as a player types them in the demo folder, and kept over the next start: at the time
// trial's service area the save set-up page's empty slot 1 named "Mud" (its file written, the
// text field standing at the slot's line), and on the next start the same slot's entry, left
// empty, brings back the name the start read from that file; the folder's saved championship
// played to its section's standings and saved there into slot 0 as "Snow", which the next start
// loads and goes on with.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");

    // The next start: Return on the slot empties its name for typing; Return again on the empty
    // name puts back the one the start read, all three characters of it.
    WALK(run.start());
    WALK(to_setup_slot_one(run));
    WALK(run.walk->wait("shell::text_input: on"));
    WALK(run.walk->press("Return", "menu::name_entry: key 28 taken, 3 characters"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The section's end shows its winner's finish on course 0: the folder's stage course stands in
// for it.
void add_finish_course(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const auto& [from, to] : {std::pair{"files/levels/level21/cdat00c.sq", "files/levels/level00/cdat00c.sq"},
                                   {"files/levels/level21/localdat", "files/levels/level00/localdat"},
                                   {"files/r/error21", "files/r/error00"},
                                   {"files/maps/map21.sq", "files/maps/map00.sq"}}) {
        fs::create_directories((folder / to).parent_path());
        fs::copy_file(folder / from, folder / to, fs::copy_options::overwrite_existing);
    }
}

// The screen that took keys last, from its "takes keys" line.
std::string last_screen(const std::string& log, std::string_view takes) {
    const std::size_t at = log.rfind(takes);
    if (at == std::string::npos) return {};
    const std::size_t line = log.rfind('\n', at);
    return log.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
}

// Return on each screen once it takes keys (typed again while none came of it), until `until`. A
// leave question that a late Escape of the race's opened is closed again with Escape. A stage page
// whose Return starts a race (a player back in the rally after a service) has the race left
// through its quit question (Escape, then "y").
WalkStep returns_until(PlayedGame& game, MenuWalk& walk, std::string_view until, int screens) {
    constexpr std::string_view takes = ": takes keys", racing = "replay check: recording, clock 1000:";
    for (int k = 0; k < screens; ++k) {
        const std::string log = game.log();
        if (count_of(log, until) > 0) return {};
        const std::string screen = last_screen(log, takes);
        const std::string key = screen == "menu::leave_question_loop" ? "Escape" : "Return";
        const std::size_t before = count_of(log, takes), races = count_of(log, racing);
        bool next = false;
        for (int attempt = 0; attempt < 4 && !next; ++attempt) {
            if (!game.key(key)) return {"xdotool did not type " + key};
            const auto until_time = std::chrono::steady_clock::now() + std::chrono::seconds(screen == "menu::next_stage_loop" ? 30 : 4);
            while (!next && std::chrono::steady_clock::now() < until_time) {
                const std::string now = game.log();
                if (count_of(now, racing) > races) {
                    // The walk's place moved on to this race, whose question the walk then asks.
                    if (WalkStep raced = walk.wait(racing); !raced) return raced;
                    if (WalkStep left = walk.ask_and_answer("Escape", "y", "menu::class_stage_results_loop: takes keys"); !left)
                        return left;
                    next = true;
                } else if (count_of(now, takes) > before) {
                    next = true;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        }
        if (!next) return {fmt::format("no screen after {} on the way to \"{}\"\n{}", key, until, game.log())};
    }
    if (game.wait_for_within(until, 1, std::chrono::seconds(2))) return {};
    return {fmt::format("no \"{}\" after {} screens\n{}", until, screens, game.log())};
}

constexpr std::string_view load_page = "menu::load_championship_loop", save_page = "menu::save_championship_loop";

TEST(NamesWalk, AChampionshipSavedAtItsStandingsIsLoadedOnTheNextStart) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    add_finish_course(run.folder.path());
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    // The folder's saved game in slot 3 (the load page opens on its page switch, item 11; Down
    // goes on to the back item, then round to the slots: slot 3 is item 4).
    WALK(walk.move("Right"));
    WALK(walk.open(load_page));
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", fmt::format("{}: key 28 taken, item 4", load_page)));
    // It was saved at its first rally's welcome, and goes on from the record after it.
    WALK(walk.wait("menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(walk.press("Return", "replay check: recording, clock 1000: "));
    // The race left through its question (Escape, then "y" once it asks), the section's other
    // stages given up with it; the results screens up to the section's standings.
    const std::string_view results = "menu::class_stage_results_loop: takes keys";
    WALK(walk.ask_and_answer("Escape", "y", results));
    const std::string_view review = "menu::championship_standings_review_loop: takes keys";
    WALK(returns_until(*run.game, walk, review, 80));
    WALK(walk.wait(review));
    // Its second item saves the championship; the save page opens on its page switch (item 11),
    // and five Downs go round to slot 3, the folder's saved game, whose details head it with its
    // event's kind and section (the page's shot read for numbered texts too); three Ups go back
    // to slot 0.
    WALK(walk.move("Down"));
    WALK(walk.open(save_page));
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    SHOT_SHOWS(saved_details, [](const ScreenGrab& g) {
        return texts_shown(g, {{"Championship - Alpine", 18, 143, 353, TextAlign::left, 0, true}});
    });
    for (int k = 0; k < 3; ++k) WALK(walk.move("Up"));
    WALK(walk.press("Return", fmt::format("{}: key 28 taken, item 1", save_page)));
    WALK(walk.wait("shell::text_input: the field at line 181"));
    WALK(walk.type("Snow", "typed, 4 characters"));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 4 characters"));
    const std::filesystem::path file = run.folder.path() / "savedata/savegame/svgame00";
    ASSERT_TRUE(std::filesystem::exists(file)) << run.log();
    const std::string bytes = file_text(file);
    EXPECT_EQ(bytes.substr(0, 4), "Q7SG");
    EXPECT_EQ(bytes.substr(16, 5), std::string("Snow\0", 5));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");

    // The next start: slot 0 (item 1) of the load page goes on with the saved championship, at its
    // next section's welcome.
    WALK(run.start());
    WALK(run.walk->move("Right"));
    WALK(run.walk->open(load_page));
    for (int k = 0; k < 2; ++k) WALK(run.walk->move("Down"));
    WALK(run.walk->press("Return", fmt::format("{}: key 28 taken, item 1", load_page)));
    WALK(run.walk->wait("menu::welcome_loop: takes keys"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace names_walk_test
}  // namespace zelk::test
