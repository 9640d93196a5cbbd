// Two players on one machine, each with the keys the folder binds them and the automatic box, in a
// split-screen race started from the menus (a time trial through both players' service areas, a
// single rally): each car is driven by its own player's accelerator alone. Both cars stand still
// once the start's handbrake has let them go; player 1's accelerator held after the go puts car 0
// in gear and moves it while car 1 stays standing in neutral; then player 2's puts car 1 in gear
// and moves it while car 0, let go, drops back to neutral.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "walked_game.hpp"
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace split_keys_walk_test {

// Below this speed a car stands: the settled car's own sway (the check lines read some 0.0001);
// a car that slid off its place or drives is at several tenths within the second.
constexpr float standing_speed = 0.01f;

// From the race's go, each player's accelerator held in turn for two of the check lines' seconds:
// the automatic box of that player's car takes a gear and the car moves, the other car's stays in
// neutral, and a car no key has moved yet stands where it was put.
void each_car_on_its_own_keys(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    const std::string first = player_keys(run.folder.path(), 0)[accelerate_key];
    const std::string second = player_keys(run.folder.path(), 1)[accelerate_key];
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_NE(first, second);
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.hold(first));
    WALK(walk.wait("replay check: recording, clock 3000:"));
    WALK(walk.release(first));
    WALK(walk.hold(second));
    WALK(walk.wait("replay check: recording, clock 5000:"));
    WALK(walk.release(second));
    const std::string log = run.log();
    // Each check line's cars, and the gear each is found in.
    // Whether a car stands (it has not been driven yet) or drives; neither when it may be rolling
    // on after its player let go.
    enum class Moving { stands, drives, either };
    struct Seen {
        std::uint32_t clock, car;
        bool in_gear;
        Moving moving;
        std::string_view why;
    };
    for (const Seen& seen : {Seen{1000, 0, false, Moving::stands, "car 0 before any key"},
                             Seen{1000, 1, false, Moving::stands, "car 1 before any key"},
                             Seen{3000, 0, true, Moving::drives, "car 0 on player 1's accelerator"},
                             Seen{3000, 1, false, Moving::stands, "car 1 on player 1's accelerator"},
                             Seen{5000, 1, true, Moving::drives, "car 1 on player 2's accelerator"},
                             Seen{5000, 0, false, Moving::either, "car 0 on player 2's accelerator"}}) {
        const CheckedCar car = checked_car(log, seen.clock, seen.car);
        ASSERT_TRUE(car.read) << seen.why << "\n" << log;
        EXPECT_EQ(car.gear >= 1, seen.in_gear) << seen.why << ": gear " << car.gear << "\n" << log;
        if (seen.moving != Moving::either) {
            EXPECT_EQ(car.speed >= standing_speed, seen.moving == Moving::drives)
                << seen.why << ": speed " << car.speed << "\n" << log;
        }
    }
}

// Player n's gearing as the folder's options store it (0, the manual box, where they give none).
constexpr std::int64_t automatic_gearing = 2;
std::int64_t stored_gearing(const std::filesystem::path& folder, std::uint32_t n) {
    try {
        return TomlFile(folder / "var/zelk.toml").integer({"players", fmt::format("player_{}", n + 1), "gearing"});
    } catch (const std::exception&) {
        return 0;
    }
}

// The players page's second choice (two players), each player's car as it comes with the
// automatic box (the accelerator alone drives it off), then the stage screen `stage_loop`.
WalkStep two_players_and_their_cars(WalkedGame& run, std::string_view players_loop, std::string_view stage_loop) {
    MenuWalk& walk = *run.walk;
    if (WalkStep players = walk.open(players_loop); !players) return players;
    if (WalkStep two = walk.move("Right"); !two) return two;
    if (WalkStep first = walk.press("Return", "menu::select_car_loop: takes keys"); !first) return first;
    for (std::uint32_t player = 0; player < 2; ++player) {
        // The gearing item (the second) is left as the folder stores it when it is the automatic
        // box, else turned back to it from the manual box with Left.
        const bool automatic = stored_gearing(run.folder.path(), player) == automatic_gearing;
        for (const char* key : automatic ? std::vector<const char*>{"Down", "Up"} : std::vector<const char*>{"Down", "Left", "Up"})
            if (WalkStep moved = walk.move(key); !moved) return moved;
        const std::string next = player == 0 ? std::string("menu::select_car_loop: takes keys") : fmt::format("{}: takes keys", stage_loop);
        if (WalkStep on = walk.press("Return", next); !on) return on;
    }
    return {};
}

TEST(SplitKeysWalk, InATwoPlayerTimeTrialEachCarMovesOnItsOwnPlayersKeys) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(time_trial_from_main_menu(walk));
    WALK(two_players_and_their_cars(run, "menu::time_trial_select_players_loop", "menu::time_trial_select_stage_loop"));
    WALK(walk.press("Return", "player 1 to the service area"));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    WALK(walk.press("Return", "player 2 to the service area"));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    each_car_on_its_own_keys(run);
}

TEST(SplitKeysWalk, InATwoPlayerSingleRallyEachCarMovesOnItsOwnPlayersKeys) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(two_players_and_their_cars(run, "menu::simple_select_players_loop", "menu::select_stage_loop"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    each_car_on_its_own_keys(run);
}

// The places of the gear keys in a player's set (after the handbrake's), and of the pause key.
constexpr std::size_t gear_up_key = 5, gear_down_key = 6, pause_key = 10;

// A car's gear and speed on the pause's line after `from` in the log.
struct PausedGear {
    int gear = 0;
    double speed = 0;
    bool read = false;
};
PausedGear paused_gear(const std::string& log, std::size_t from, std::uint32_t car) {
    PausedGear paused;
    const std::string head = fmt::format("drive::race_loop: paused car {}: ", car);
    const std::size_t at = log.find(head, from);
    if (at == std::string::npos) return paused;
    const std::size_t speed = log.find(", speed ", at), gear = log.find(", gear ", at);
    if (speed == std::string::npos || gear == std::string::npos) return paused;
    paused.read = std::sscanf(log.c_str() + speed, ", speed %lf", &paused.speed) == 1 &&
                  std::sscanf(log.c_str() + gear, ", gear %d", &paused.gear) == 1;
    return paused;
}

// The game started straight into a race of `players` on the sprint, all on the manual box.
void start_manual_race(WalkedGame& run, std::uint32_t players) {
    run.game = std::make_unique<PlayedGame>(
        run.display, run.folder.path(),
        std::vector<std::string>{"--players", std::to_string(players), "--stage", "1-2", "--gearbox", "manual"},
        run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
}

// One look at the race in its pause (player 1's `pause` key, held with the keys `held`: the step
// that hears it has heard them too): the first `cars` cars' gears and speeds as its log gives
// them into `seen`; the keys go up while it asks and the race goes on with none held.
WalkStep look_in_pause(WalkedGame& run, const std::string& pause, const std::vector<std::string>& held,
                       std::span<PausedGear> seen) {
    MenuWalk& walk = *run.walk;
    if (WalkStep asked = walk.hold_until(pause, "drive::race_loop: the quit question asks"); !asked) return asked;
    const std::size_t asked_at = walk.place();
    if (WalkStep last = walk.wait(fmt::format("drive::race_loop: paused car {}: ", seen.size() - 1)); !last) return last;
    if (WalkStep whole = walk.wait("\n"); !whole) return whole;
    for (const std::string& key : held)
        if (WalkStep up = walk.release(key); !up) return up;
    const std::string log = run.log();
    for (std::uint32_t car = 0; car < seen.size(); ++car) {
        seen[car] = paused_gear(log, asked_at, car);
        if (!seen[car].read) return WalkStep{fmt::format("car {} unread in the pause\n{}", car, log)};
    }
    return walk.press("n", "drive::race_loop: the quit question answered: race on");
}

// Four players straight into a race, each on the manual box the command line gives all, each with
// the keys the folder binds him. From the go, standing, every player presses his gear-up key, then
// again, then his gear-down key: each car takes a gear, then the one above, then the one below
// again (a key pressed is one shift, however long it is held), and has left the start on its
// gears. Each press is looked at in the race's pause (player 1's pause key, held with the gear
// keys: the step that hears it has heard them too), whose log gives every car's gear; the keys go
// up while it asks, so the race goes on with none held. A player whose car the look shows
// unshifted (a box still busy with its last shift) presses again at the next look.
TEST(SplitKeysWalk, InAFourPlayerRaceEachPlayerShiftsHisManualBoxWithHisOwnKeys) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    start_manual_race(run, 4);
    MenuWalk& walk = *run.walk;
    std::array<std::array<std::string, 12>, 4> keys;
    for (std::uint32_t p = 0; p < 4; ++p) {
        keys[p] = player_keys(run.folder.path(), p);
        for (const std::size_t k : {gear_up_key, gear_down_key, pause_key})
            ASSERT_FALSE(keys[p][k].empty()) << "player " << p + 1 << "'s key " << k << " has no X name";
    }
    // From the first check line at the go (the start's handbrake has let go by then).
    WALK(walk.wait("replay check: recording, clock 1000:"));
    // Each car's gear and speed as the pause shows them.
    std::array<PausedGear, 4> seen{};
    const auto look = [&](const std::vector<std::string>& held) { return look_in_pause(run, keys[0][pause_key], held, seen); };
    WALK(look({}));
    struct Shift {
        std::size_t place;
        std::string_view name;
        std::array<int, 4> before{}, after{};
    };
    std::array<Shift, 3> shifts{{{gear_up_key, "gear-up"}, {gear_up_key, "gear-up again"}, {gear_down_key, "gear-down"}}};
    // Looks at a shift, past which a car that has not shifted is a fault.
    constexpr std::uint32_t looks_for_a_shift = 40;
    for (Shift& shift : shifts) {
        for (std::uint32_t car = 0; car < 4; ++car) shift.before[car] = shift.after[car] = seen[car].gear;
        std::array<bool, 4> shifted{};
        for (std::uint32_t tries = 0; tries < looks_for_a_shift; ++tries) {
            std::vector<std::string> held;
            for (std::uint32_t p = 0; p < 4; ++p)
                if (!shifted[p]) held.push_back(keys[p][shift.place]);
            if (held.empty()) break;
            for (const std::string& key : held) WALK(walk.hold(key));
            WALK(look(held));
            for (std::uint32_t car = 0; car < 4; ++car) {
                if (shifted[car] || seen[car].gear == shift.before[car]) continue;
                shifted[car] = true;
                shift.after[car] = seen[car].gear;
            }
        }
    }
    const std::string log = run.log();
    for (std::uint32_t car = 0; car < 4; ++car) {
        EXPECT_EQ(shifts[0].before[car], 0) << "car " << car << " in gear before any key\n" << log;
        EXPECT_GE(shifts[0].after[car], 1) << "car " << car << " after its gear-up key\n" << log;
        EXPECT_EQ(shifts[1].after[car], shifts[1].before[car] + 1) << "car " << car << " after its gear-up key again\n" << log;
        EXPECT_EQ(shifts[2].after[car], shifts[2].before[car] - 1) << "car " << car << " after its gear-down key\n" << log;
        EXPECT_GT(seen[car].speed, 0) << "car " << car << " still at the start\n" << log;
    }
}

// The keys page's rows: the control's name ending at x 440, the key's name from x 460, from line
// 175 down, 29 apart (rows 0..10).
constexpr std::size_t keys_page_rows = 11;
constexpr std::int32_t key_row_y(std::size_t row) { return 175 + 29 * static_cast<std::int32_t>(row); }

// The rows' control names as tesseract reads them on the grab (empty where it cannot run).
std::array<std::string, keys_page_rows> keys_page_names(const PlayedGame& game, const ScreenGrab& grab) {
    const PictureRect picture = picture_of(grab);
    std::array<std::string, keys_page_rows> names;
    for (std::size_t row = 0; row < keys_page_rows; ++row) {
        const auto top = static_cast<std::uint32_t>(key_row_y(row));
        names[row] = read_words(game, grab, {picture.x0 + 250, picture.y0 + top - 3, picture.x0 + 448, picture.y0 + top + 24}, 3)
                         .value_or("");
    }
    return names;
}
std::optional<std::size_t> row_named(const std::array<std::string, keys_page_rows>& names, std::string_view name) {
    for (std::size_t row = 0; row < names.size(); ++row)
        if (names[row].find(name) != std::string::npos) return row;
    return std::nullopt;
}

// The key code whose name (as the demo language words it) the row shows, if any.
std::optional<std::uint8_t> key_shown_on(const ScreenGrab& grab, std::size_t row) {
    for (std::uint32_t code = 1; code < 128; ++code) {
        const std::string name = demo_key_name(code);
        if (!name.empty() && texts_shown(grab, {{name, 41, 460, key_row_y(row)}})) return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

// Players 1 and 2's keys pages, walked to from the main menu as a player goes there: the row the
// page names "Gear up" shows the key the player's record keeps in its gear-up place, and the
// "Handbrake" row the one in its handbrake place. Then, in a two-player race on the manual box,
// each player's gear-up key as the page showed it puts his car in gear (looked at in the race's
// pause, as the four-player case does).
TEST(SplitKeysWalk, TheKeysPagesNameTheGearUpKeyEachPlayerShiftsUpWith) {
    constexpr std::size_t handbrake_key = 4;
    std::array<std::uint8_t, 2> shown_gear_up{};
    {
        START_WALK(run);
        WALK(options_from_main_menu(walk));
        WALK(walk.open("menu::player_details_loop"));
        for (std::uint32_t p = 0; p < 2; ++p) {
            if (p == 1) WALK(walk.move("Down"));
            WALK(walk.open(fmt::format("menu::player_pages::player{}_details", p + 1)));
            // The keys item, the eighth.
            for (int k = 0; k < 7; ++k) WALK(walk.move("Down"));
            WALK(walk.open(fmt::format("menu::player_pages::redefine_keys_player{}", p + 1)));
            const std::array<std::string, 12> keys = player_keys(run.folder.path(), p);
            std::optional<std::size_t> gear_up_row, handbrake_row;
            const ScreenGrab page = run.game->grab_until([&](const ScreenGrab& g) {
                const auto names = keys_page_names(*run.game, g);
                gear_up_row = row_named(names, "Gear up");
                handbrake_row = row_named(names, "Handbrake");
                return gear_up_row && handbrake_row;
            });
            ASSERT_TRUE(page.present()) << run.log();
            ASSERT_TRUE(gear_up_row && handbrake_row) << "player " << p + 1 << "'s keys page names no gear-up or handbrake row";
            const std::optional<std::uint8_t> gear_up = key_shown_on(page, *gear_up_row);
            const std::optional<std::uint8_t> handbrake = key_shown_on(page, *handbrake_row);
            ASSERT_TRUE(gear_up && handbrake) << "player " << p + 1 << "'s rows show no key name";
            EXPECT_EQ(x_key_name(*gear_up), keys[gear_up_key]) << "player " << p + 1 << "'s gear-up row";
            EXPECT_EQ(x_key_name(*handbrake), keys[handbrake_key]) << "player " << p + 1 << "'s handbrake row";
            shown_gear_up[p] = *gear_up;
            WALK(walk.back(fmt::format("menu::player_pages::player{}_details", p + 1)));
            WALK(walk.back("menu::player_details_loop"));
        }
        EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    }
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    start_manual_race(run, 2);
    MenuWalk& walk = *run.walk;
    const std::string pause = player_keys(run.folder.path(), 0)[pause_key];
    WALK(walk.wait("replay check: recording, clock 1000:"));
    std::array<int, 2> gear{};
    std::array<bool, 2> shifted{};
    for (std::uint32_t tries = 0; tries < 40 && !(shifted[0] && shifted[1]); ++tries) {
        std::vector<std::string> held;
        for (std::uint32_t p = 0; p < 2; ++p)
            if (!shifted[p]) held.push_back(x_key_name(shown_gear_up[p]));
        for (const std::string& key : held) WALK(walk.hold(key));
        std::array<PausedGear, 2> seen{};
        WALK(look_in_pause(run, pause, held, seen));
        for (std::uint32_t car = 0; car < 2; ++car) {
            gear[car] = seen[car].gear;
            shifted[car] = shifted[car] || seen[car].gear >= 1;
        }
    }
    for (std::uint32_t car = 0; car < 2; ++car)
        EXPECT_TRUE(shifted[car]) << "car " << car << " after its player's shown gear-up key: gear " << gear[car] << "\n" << run.log();
}

}  // namespace split_keys_walk_test
}  // namespace zelk::test
