// A walk's game: the demo folder with the player's saves written into a folder of the test's own,
// the built program started there without race switches on a virtual X display, and the walk over
// it, standing at the main menu once it takes keys (the intro films skipped with a key the main
// menu does nothing with).
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/menu_ways.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {

// A walk's game started and standing at the main menu, `run` and its `walk` declared; the test
// skips without a virtual display. START_WALK_WITH adds entries to the program's environment.
#define START_WALK_WITH(run, ...)                                                              \
    WalkedGame run;                                                                            \
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why(); \
    run.environment = {__VA_ARGS__};                                                           \
    WALK(run.start());                                                                         \
    [[maybe_unused]] MenuWalk& walk = *run.walk
#define START_WALK(run) START_WALK_WITH(run)

// The game clock of a walk that drives its races to their finishes: 200 ms a frame shown, as the
// credits walks run. The race's physics steps follow the clock, 10 ms each, so a race runs the
// same steps as on the real clock, while the game, which draws a race's frames some 20 a second
// (50 ms each on the real clock), draws a quarter of the frames for them and the walk's wait for
// the finish ends four times sooner. A key the walk holds once a check line is logged comes a
// frame or so later, some tens of steps, well inside the 1000 steps between two turns' starts.
inline const std::string race_fixed_clock = "ZELK_FRAME_MS=200";

// The screenshot `name` of the screen the walk stands on, shot until `check(shot)` holds, and the
// check expected of it (its failure tells what the last shot lacked); the test stops when no
// screenshot came.
#define SHOT_SHOWS(name, check)                                                                     \
    std::string name##_why;                                                                         \
    const std::optional<ScreenGrab> name =                                                          \
        run.shot([&](const ScreenGrab& g) { return static_cast<bool>(check(g)); }, &name##_why);    \
    ASSERT_TRUE(name) << name##_why << "\n" << run.log();                                           \
    EXPECT_TRUE(check(*name))

// Player n's (0-3) keys as the folder binds them, by their X names in the options' order (left,
// right, accelerate, brake, then the buttons'): the key codes the folder's options give, else
// those the game starts with. A walk holds the keys the folder itself binds, whichever they are.
inline std::array<std::string, 12> player_keys(const std::filesystem::path& folder, std::uint32_t n) {
    std::array<std::uint8_t, 12> codes = owners::starting_player_keys(n);
    try {
        const std::string player = fmt::format("player_{}", n + 1);
        const std::vector<std::int64_t> given = TomlFile(folder / "var/zelk.toml").integers({"players", player, "key_scan_codes"});
        for (std::size_t k = 0; k < codes.size() && k < given.size(); ++k) codes[k] = static_cast<std::uint8_t>(given[k]);
    } catch (const std::exception&) {
        // No key codes in the folder's options: the starting ones stand.
    }
    std::array<std::string, 12> names;
    for (std::size_t k = 0; k < codes.size(); ++k) names[k] = x_key_name(codes[k]);
    return names;
}
inline constexpr std::size_t accelerate_key = 2;
// The view key: keys 4 to 11 are the bits 0 to 7 of the button word, the view's bit 0x20 key 9.
inline constexpr std::size_t view_key = 9;

// A car's speed (its check line's word, a float's bits) and gear on the recording's check line of
// a clock; not read when the log holds no such line or car.
struct CheckedCar {
    float speed = 0;
    int gear = 0;
    bool read = false;
};
inline CheckedCar checked_car(const std::string& log, std::uint32_t clock, std::uint32_t car) {
    CheckedCar checked;
    const std::size_t at = log.find(fmt::format("replay check: recording, clock {}:", clock));
    if (at == std::string::npos) return checked;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const std::size_t from = line.find(fmt::format(" car {} ", car));
    if (from == std::string::npos) return checked;
    std::uint32_t bits = 0;
    checked.read = std::sscanf(line.c_str() + from, " car %*u %*8x speed %8x gear %d;", &bits, &checked.gear) == 2;
    checked.speed = std::bit_cast<float>(bits);
    return checked;
}

inline constexpr std::string_view main_menu = "menu::main_menu_loop";

// The sound page's nine slider rows, top down from the general volume (where it opens), each with
// the options' keys its volume is stored under (the general volume's is the master volume, which
// the options' general word follows).
struct SliderRow {
    std::string_view name;
    std::vector<std::string_view> keys;
};
inline const std::array<SliderRow, 9> slider_rows{{
    {"general", {"master_volume", "general_volume"}},
    {"menu music", {"menu_music_volume", "music_volume"}},
    {"race music", {"race_music_level", "race_music_volume"}},
    {"menu effects", {"menu_effects_volume"}},
    {"race effects", {"race_effects_volume"}},
    {"menu voices", {"menu_voices_volume"}},
    {"co-driver voice", {"codriver_voice_volume"}},
    {"engine", {"engine_volume"}},
    {"film", {"film_volume"}},
}};
inline constexpr std::string_view sprint_chosen = "menu::flow: the stage chosen: set 0, rally 0, stage 2: course 22";

struct WalkedGame {
    VirtualDisplay display{"1024x768x24"};
    TempDir folder;
    std::unique_ptr<PlayedGame> game;
    std::unique_ptr<MenuWalk> walk;
    std::vector<std::string> environment;  // added to the program's (a pad's library)

    WalkedGame() {
        DemoFolder demo = demo_folder();
        for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
        write_folder(folder.path(), demo);
    }
    // Starts the program (again, after a run that ended) and walks to the main menu.
    WalkStep start(const std::vector<std::string>& arguments = {}) {
        game.reset();
        // The walk reads the new run's log from its start: the last run's is gone first.
        std::filesystem::remove(folder.path() / "zelk.log");
        game = std::make_unique<PlayedGame>(display, folder.path(), arguments, environment);
        walk = std::make_unique<MenuWalk>(*game);
        return main_menu_after_films(*game, *walk);
    }
    // From the main menu to the time trial's service area, as a player goes there: one player, the
    // car and the first stage as they come.
    WalkStep to_service_area() {
        if (WalkStep time_trial = time_trial_from_main_menu(*walk); !time_trial) return time_trial;
        return on_to_service_area();
    }
    // From the start-rally page's time trial item to its service area.
    WalkStep on_to_service_area() {
        if (WalkStep stage = stage_choice_from_time_trial(*walk); !stage) return stage;
        return service_area_from_stage_choice(*walk);
    }
    // From the start-rally page's time trial item to its service area on the sprint (stage 1-2,
    // the stage screen's third row), one player with the car screen's automatic box.
    WalkStep on_to_the_sprints_service_area() {
        if (WalkStep players = walk->open("menu::time_trial_select_players_loop"); !players) return players;
        if (WalkStep car = walk->press("Return", "menu::select_car_loop: takes keys"); !car) return car;
        if (WalkStep box = automatic_box_to("menu::time_trial_select_stage_loop"); !box) return box;
        if (WalkStep stage = move_to_stage_two(); !stage) return stage;
        if (WalkStep chosen = walk->press("Return", sprint_chosen); !chosen) return chosen;
        return walk->wait("menu::service_area::service_area_loop: takes keys");
    }
    // From the main menu into a single rally's race, everything as it comes: one player, the car
    // and the rally's first stage.
    WalkStep into_a_single_rally() {
        if (WalkStep rally = walk->open("menu::start_rally_loop"); !rally) return rally;
        if (WalkStep players = walk->open("menu::simple_select_players_loop"); !players) return players;
        if (WalkStep car = walk->press("Return", "menu::select_car_loop: takes keys"); !car) return car;
        if (WalkStep stage = walk->press("Return", "menu::select_stage_loop: takes keys"); !stage) return stage;
        return walk->press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21");
    }
    // From the main menu to a new championship's welcome screen: one player with the car as it
    // comes (the event's steps after the car screen write the items of the page it was picked on).
    WalkStep into_a_championship() {
        if (WalkStep rally = walk->open("menu::start_rally_loop"); !rally) return rally;
        if (WalkStep moved = walk->move("Right"); !moved) return moved;
        if (WalkStep players = walk->open("menu::championship_new_simulation_loop"); !players) return players;
        if (WalkStep car = walk->press("Return", "menu::select_car_loop: takes keys"); !car) return car;
        return walk->press("Return", "menu::welcome_loop: takes keys");
    }
    // From a championship's welcome screen through its rally's stages and its next stage's screens
    // to the stage's race, whose quit question (Escape) answered "y" (the demo language's yes,
    // through the folder's keyboard layout) gives the stage's class and overall results.
    WalkStep race_stage_to_its_results() {
        if (WalkStep results = race_stage_to_its_class_results(); !results) return results;
        return walk->press("Return", "menu::overall_stage_results_loop: takes keys");
    }
    // The same as far as the stage's class results.
    WalkStep race_stage_to_its_class_results() {
        if (WalkStep next = on_to_next_stage(); !next) return next;
        return race_next_stage_to_its_class_results();
    }
    // From the welcome screen through the rally's stages to the next stage's screen.
    WalkStep on_to_next_stage() {
        if (WalkStep stages = walk->press("Return", "menu::rally_stages_loop: takes keys"); !stages) return stages;
        return walk->press("Return", "menu::next_stage_loop: takes keys");
    }
    // From the next stage's screen through its race to the stage's class results.
    WalkStep race_next_stage_to_its_class_results() {
        if (WalkStep loaded = walk->press("Return", "race::load_stage: loaded"); !loaded) return loaded;
        if (WalkStep racing = walk->wait("replay check: recording, clock 1:"); !racing) return racing;
        if (WalkStep asks = walk->press("Escape", "drive::race_loop: the quit question asks"); !asks) return asks;
        if (WalkStep left = walk->press("y", "drive::race_loop: the quit question answered: leave the race"); !left)
            return left;
        return walk->wait("menu::class_stage_results_loop: takes keys");
    }
    // From the main menu into a single rally's first stage, one player with the car as it comes,
    // raced for ten seconds and left through the race's quit question ("y") for the rally's review.
    WalkStep single_rally_raced_to_its_review() {
        if (WalkStep rally = into_a_single_rally(); !rally) return rally;
        if (WalkStep raced = walk->wait("replay check: recording, clock 1000:"); !raced) return raced;
        return walk->ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys");
    }
    // From a race under way to the start-rally page: once the race records, its quit question
    // (Escape) answered "y" goes on to the event's review, and the review's leave question
    // answered "yes" (Left, Return) ends the event.
    WalkStep leave_race_and_event() {
        if (WalkStep racing = walk->wait("replay check: recording, clock 1:"); !racing) return racing;
        if (WalkStep review = walk->ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"); !review)
            return review;
        return leave_event_from_review();
    }
    // From an event's review to the start-rally page: the leave question (Escape) answered "yes"
    // (Left, Return).
    WalkStep leave_event_from_review() {
        if (WalkStep asked = walk->press("Escape", "menu::leave_question_loop: takes keys"); !asked) return asked;
        if (WalkStep yes = walk->move("Left"); !yes) return yes;
        return walk->press("Return", "menu::start_rally_loop: takes keys");
    }
    // Return on to the screen `next` ("menu::championship_races_review_loop"), past the stage's
    // best times that come first when a time of the stage's is among its ten best.
    WalkStep past_best_times_to(std::string_view next) {
        if (WalkStep on = walk->press("Return", ": takes keys"); !on) return on;
        if (screen_taking_keys() == "menu::best_times_loop")
            if (WalkStep past = walk->press("Return", ": takes keys"); !past) return past;
        if (screen_taking_keys() != next) return {fmt::format("{} came, not {}", screen_taking_keys(), next)};
        return {};
    }
    // From a championship's screen with a leave question out of the championship: its "yes"
    // (Left, Return) goes back to the main menu.
    WalkStep leave_championship() {
        if (WalkStep asked = walk->press("Escape", "menu::leave_question_loop: takes keys"); !asked) return asked;
        if (WalkStep yes = walk->move("Left"); !yes) return yes;
        return walk->press("Return", "menu::main_menu_loop: takes keys");
    }
    // From an event's review out of the event, back to the main menu and out of the program.
    WalkStep leave_review_and_the_game() {
        if (WalkStep left = leave_event_from_review(); !left) return left;
        if (WalkStep main = walk->back(main_menu); !main) return main;
        return quit();
    }
    // On the car screen, the automatic box (its second item, the gearing: the demo player's stored
    // choice, passed over and kept), then on to the stage screen `stage_loop`.
    WalkStep automatic_box_to(std::string_view stage_loop) {
        for (const char* key : {"Down", "Up"})
            if (WalkStep moved = walk->move(key); !moved) return moved;
        return walk->press("Return", fmt::format("{}: takes keys", stage_loop));
    }
    // On a stage screen, from the rally's first stage (record 1; record 0 is the rally's welcome
    // record, never raced) to the sprint, stage 2: the stage number is the screen's third row.
    // Return then takes it (`sprint_chosen`).
    WalkStep move_to_stage_two() {
        for (const char* key : {"Down", "Down", "Right"})
            if (WalkStep moved = walk->move(key); !moved) return moved;
        return {};
    }
    // A race under way driven to its stage result with the accelerator (the demo player's Up) held
    // from the first check line after the go (step 800; held from the count-down, the automatic
    // box engages by itself and the car jumps the start again after every restart).
    WalkStep accelerate_to_the_finish() {
        if (WalkStep gone = walk->wait("replay check: recording, clock 1000:"); !gone) return gone;
        return hold_accelerate_to_the_finish();
    }
    // The accelerator held from now until the stage's result (`result_loop`) takes keys.
    WalkStep hold_accelerate_to_the_finish(std::string_view result_loop = "menu::stage_result_loop") {
        if (WalkStep held = walk->hold("Up"); !held) return held;
        if (WalkStep result = walk->wait(fmt::format("{}: takes keys", result_loop)); !result) return result;
        return walk->release("Up");
    }
    // From the main menu, as a player leaves: Escape, its question's "yes" (Left) and Return; the
    // program then ends by itself.
    WalkStep quit() {
        if (WalkStep asked = walk->press("Escape", "menu::leave_question_loop: takes keys"); !asked) return asked;
        if (WalkStep yes = walk->move("Left"); !yes) return yes;
        if (WalkStep done = walk->press("Return", "menu::run_front_end: done"); !done) return done;
        return walk->ended();
    }
    // The screen the walk stands on as the game's own screenshots show it (keypad 0), shot again
    // until one shows what the check looks for (the last shot when none did); none, with why in
    // `why`, when no screenshot was written.
    // Each screenshot kept is read too (tesseract): a numbered text on it ("Text 536") fails the
    // test when the walk ends, naming the screen by the last loop that took keys.
    std::optional<ScreenGrab> shot(const std::function<bool(const ScreenGrab&)>& shows, std::string* why) {
        std::optional<ScreenGrab> grab = snapshot_until(*game, folder.path(), shows, why);
        if (grab) read_the_last_shot();
        return grab;
    }
    void read_the_last_shot() {
        const auto shots = snapshot_files(folder.path());
        if (shots.empty()) return;
        const std::optional<std::string> words = screen_words(*game, shots.back());
        if (!words) return;
        const std::string seen = log();
        const std::size_t keys = seen.rfind(": takes keys");
        const std::size_t line = keys == std::string::npos ? 0 : seen.rfind('\n', keys) + 1;
        const std::string screen = keys == std::string::npos ? "the screen" : seen.substr(line, keys - line);
        for (const std::string& placeholder : numbered_placeholders(*words))
            numbered_texts += fmt::format("{} ({}): {}\n", screen, shots.back().filename().string(), placeholder);
    }
    ~WalkedGame() {
        if (!numbered_texts.empty()) ADD_FAILURE() << "numbered texts on the walk's screens:\n" << numbered_texts;
    }
    WalkedGame(const WalkedGame&) = delete;
    WalkedGame& operator=(const WalkedGame&) = delete;
    std::string numbered_texts;
    std::string log() const { return game ? game->log() : std::string(); }
    // The screen whose "takes keys" line the walk last waited for ("menu::main_menu_loop").
    std::string screen_taking_keys() const {
        const std::string seen = log();
        const std::size_t keys = seen.rfind(": takes keys", walk->place());
        if (keys == std::string::npos) return {};
        const std::size_t line = seen.rfind('\n', keys);
        const std::size_t from = line == std::string::npos ? 0 : line + 1;
        return seen.substr(from, keys - from);
    }
    // Whether the game log's end of the front end names the four players of the demo language
    // (its texts 396 to 399), a line each as the log's lines end (CR LF).
    ::testing::AssertionResult front_end_ended_with_the_demo_players() const {
        const std::string game_log = file_text(folder.path() / "var/logfile.txt");
        const std::size_t finished = game_log.find("BEV: Finished GB_Front\r\n");
        if (finished == std::string::npos) return ::testing::AssertionFailure() << "no end of the front end\n" << game_log;
        std::string names;
        for (const std::string_view name : demo_player_names) names += fmt::format("{}\r\n", name);
        if (game_log.substr(finished + 24, names.size()) != names)
            return ::testing::AssertionFailure() << "other players at the end\n" << game_log;
        return ::testing::AssertionSuccess();
    }
};

// The results pages' column heads at y 220: texts 1156, 1157 and 1151.
inline ::testing::AssertionResult results_heads_shown(const ScreenGrab& shot) {
    return texts_shown(shot, {{demo_message_shown(1156), 16, 200, 220},
                              {demo_message_shown(1157), 15, 250, 220},
                              {demo_message_shown(1151), 15, 500, 220}});
}

// The section heading of the stage screens: the section's title (one of the six rallies' titles
// that the built-in stage tables name) and under it the stage line, "<text label> n/6: <the
// stage's name>" (the name one of the 36 stages' names, texts 1000 on; the label 1153, or 1154 on
// the results pages), both ending at x 747, at y 119 and 145.
inline ::testing::AssertionResult section_heading_shown(const ScreenGrab& shot, std::uint32_t stage, std::uint32_t label = 1153) {
    namespace texts = records::built_in_texts;
    const auto title = [](std::size_t k) { return demo_message_shown(texts::first_rally_title + static_cast<std::uint32_t>(k)); };
    if (!shown_one_of(shot, texts::rallies, title, {"", 48, 747, 119, TextAlign::right}))
        return ::testing::AssertionFailure() << "no section title at (747, 119): " << line_runs(shot, 120);
    const auto line = [stage, label](std::size_t k) {
        return fmt::format("{} {}/6: {}", demo_message_shown(label), stage, demo_message_shown(static_cast<std::uint32_t>(1000 + k)));
    };
    if (shown_one_of(shot, 36, line, {"", 48, 747, 145, TextAlign::right})) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << demo_message_shown(label) << " " << stage << "/6: \" line with a name at (747, 145): "
                                         << line_runs(shot, 146);
}

// The stage's class results: the column heads (texts 1156, 1157 and 1151 at y 220), then a line
// every 25 pixels from y 240 for each driver of the player's class: its place ending at x 190, its
// name from x 250, and its time (fixed pitch) ending at x 600, or for the player (lit), who left the race, the
// no-time text (1274) at x 495; a computer driver's name is one of texts 1445 to 1624 of the demo
// language, and each row is one of the two: the player's once, and `computer_drivers` of theirs.
inline ::testing::AssertionResult class_results_shown(const ScreenGrab& shot, std::string_view player, std::size_t computer_drivers) {
    if (auto heads = results_heads_shown(shot); !heads) return heads;
    std::size_t drivers = 0, players = 0;
    std::uint32_t next_place = 1;
    for (std::uint32_t row = 0; row < 10; ++row) {
        const std::int32_t y = 240 + 25 * static_cast<std::int32_t>(row);
        const auto line = static_cast<std::uint32_t>(y) + 1;
        if (!line_drawn(shot, line, 180, 800)) break;
        // The page shows the player's place: its first place is not known, only that it is one
        // of 1 to 999; each row's is looked for from the row before's next.
        std::string place;
        for (std::uint32_t k = 0; k < 999 && place.empty(); ++k) {
            const std::string number = std::to_string((next_place - 1 + k) % 999 + 1);
            if (texts_shown(shot, {{number, 16, 190, y, TextAlign::right}})) place = number;
        }
        if (!place.empty()) next_place = static_cast<std::uint32_t>(std::stoul(place)) + 1;
        if (place.empty()) return ::testing::AssertionFailure() << "no place on row " << row << ": " << line_runs(shot, line);
        const auto failed = [&](::testing::AssertionResult result) {
            return result << " (row " << row << ": " << line_runs(shot, line) << ")";
        };
        if (texts_shown(shot, {{std::string(player), 12, 250, y}})) {
            if (auto player = texts_shown(shot, {{place, 13, 190, y, TextAlign::right}, {demo_message_shown(1274), 12, 495, y}}); !player)
                return failed(player);
            ++players;
            continue;
        }
        if (auto driver = texts_shown(shot, {{place, 16, 190, y, TextAlign::right}}); !driver) return failed(driver);
        if (auto named = driver_name_shown(shot, {"", 15, 250, y}); !named) return failed(named);
        if (!line_drawn(shot, line, 490, 600)) return failed(::testing::AssertionFailure() << "no time");
        ++drivers;
    }
    if (players != 1 || drivers != computer_drivers)
        return ::testing::AssertionFailure() << players << " rows of the player's, " << drivers << " of computer drivers'";
    return ::testing::AssertionSuccess();
}

// The welcome screen of a new championship, as a reader sees it (tesseract): the rally that comes
// (the first section's title), its place among the rallies and its first stage, which the folder's
// welcome picture of the rally carries.
inline ::testing::AssertionResult first_rally_welcomed(const PlayedGame& game, const ScreenGrab& shot, const std::filesystem::path& folder) {
    const std::optional<std::string> words = screen_words(game, shot, folder);
    if (!words) return ::testing::AssertionFailure() << "tesseract did not read the screen";
    for (const std::string_view wanted : {"Alpine", "Rally 1 of 6", "First stage: Alp Loop"})
        if (words->find(wanted) == std::string::npos)
            return ::testing::AssertionFailure() << "no \"" << wanted << "\" in the words read: " << *words;
    return ::testing::AssertionSuccess();
}

// On the first player's car screen, the car as it comes taken with Return, then each other
// player's car as it comes with the automatic box (see into_the_sprint_of_players); the last
// player's car screen is left taking keys, its Return the event's next step.
inline WalkStep players_cars_after_the_first(MenuWalk& walk, std::uint32_t players) {
    for (std::uint32_t p = 1; p < players; ++p) {
        if (WalkStep next = walk.press("Return", "menu::select_car_loop: takes keys"); !next) return next;
        if (p == 1)
            if (WalkStep down = walk.move("Down"); !down) return down;
        if (WalkStep automatic = walk.move("Left"); !automatic) return automatic;
    }
    return {};
}

// From the main menu, the players screen's item `item` (1 two, 5 three and 6 four players on a split
// screen; 2 two, 3 three and 4 four players in turn), each
// player's car as it comes with the automatic box (the demo player's stored choice; the others
// start on the manual box, whose last choice, Left from it, is the automatic), and the sprint
// chosen on the stage screen (or, not `sprint`, the loop, the stage screen's first). The car screen opens on the item it was last left on: player 1
// leaves it on the car, so player 2 goes Down to the box; from player 3 on it opens on the box,
// where a Down would go back to the car and a Left there choose the list's last car.
inline WalkStep into_the_sprint_of_players(WalkedGame& run, std::uint32_t item, std::uint32_t players, bool sprint = true) {
    MenuWalk& walk = *run.walk;
    if (WalkStep rally = walk.open("menu::start_rally_loop"); !rally) return rally;
    if (WalkStep screen = walk.open("menu::simple_select_players_loop"); !screen) return screen;
    for (std::uint32_t k = 0; k < item; ++k)
        if (WalkStep moved = walk.move("Right"); !moved) return moved;
    if (WalkStep car = walk.press("Return", "menu::select_car_loop: takes keys"); !car) return car;
    if (WalkStep cars = players_cars_after_the_first(walk, players); !cars) return cars;
    if (WalkStep stage = walk.press("Return", "menu::select_stage_loop: takes keys"); !stage) return stage;
    if (!sprint) return walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21");
    if (WalkStep moved = run.move_to_stage_two(); !moved) return moved;
    return walk.press("Return", sprint_chosen);
}

// Two Escapes leave the viewer (the second once the first is let go: keys held over an Escape
// are not taken).
inline WalkStep escape_viewer(MenuWalk& walk) {
    if (WalkStep once = walk.press("Escape", "menu::replay_viewer: escape 1"); !once) return once;
    if (WalkStep let_go = walk.wait("menu::replay_viewer: keys again"); !let_go) return let_go;
    return walk.press("Escape", "menu::replay_viewer: left");
}

// The viewer on a replay plays it from its start at once and then takes keys; it is left.
inline WalkStep leave_viewer(MenuWalk& walk) {
    if (WalkStep over = walk.wait("menu::replay_viewer: takes keys"); !over) return over;
    return escape_viewer(walk);
}

// From the main menu to the arcade's first level (the start-rally page's fourth item, the level
// screen's first), its car screen answered with the automatic box, to the first stage's screen.
inline WalkStep arcade_to_its_first_stage(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep rally = walk.open("menu::start_rally_loop"); !rally) return rally;
    for (int k = 0; k < 3; ++k)
        if (WalkStep moved = walk.move("Right"); !moved) return moved;
    if (WalkStep levels = walk.open("menu::arcade_select_level_loop"); !levels) return levels;
    if (WalkStep started = walk.press("Return", "menu::arcade_flow: from level 0"); !started) return started;
    if (WalkStep car = walk.wait("menu::select_car_loop: takes keys"); !car) return car;
    return run.automatic_box_to("menu::arcade_next_stage_loop");
}

}  // namespace zelk::test
