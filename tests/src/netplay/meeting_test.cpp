// Two copies of the game on one machine meet over loopback, each started from the command line
// in one demo folder (the joiner as instance 2): the host opens its lobby, the joiner's search
// finds it and joins, and both leave their lobbies in order when their windows close. They run in
// a network namespace holding only loopback, so nothing they send can leave the machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_copies.hpp"
#include "hud/views/mirror.hpp"
#include "played_lobby.hpp"
#include "zelk/core/gfx/png.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/xvfb.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;

// The places of the cars at a network race's start that a copy's zelk.log names (after the
// line's colon; empty when it has none).
std::string start_places(const std::string& log) {
    const std::string head = "net: the cars' start places:";
    const std::size_t at = log.find(head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + head.size();
    return log.substr(from, log.find('\n', from) - from);
}

// The race time a copy's lobby posted, in hundredths of a second, as its zelk.log names it (-1
// when it names none).
int posted_time(const std::string& log) {
    const std::string head = "net: this machine's race time posted: ";
    const std::size_t at = log.find(head);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + head.size());
}

// The line of a copy's zelk.log that names the course its network race loads: the sprint's.
constexpr std::string_view sprint_loaded = "net: the race is run on the host's course 22";

// Car n's place "x,z" in such a list (empty when it names none).
std::string start_place_of(const std::string& places, int car) {
    const std::string head = " car " + std::to_string(car) + " at ";
    const std::size_t at = places.find(head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + head.size();
    return places.substr(from, places.find(';', from) - from);
}

TEST(Netplay, TwoCopiesFindEachOtherAndMeetInTheLobby) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TwoCopiesFindEachOtherAndMeetInTheLobby");
}

TEST(InNamespace, TwoCopiesFindEachOtherAndMeetInTheLobby) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const std::filesystem::path host_log = dir.path() / "var/logfile.txt";
    const std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";
    GameCopy host(dir.path(), {"--host", "--name", "Ann", "--port", "47700", "--then", "quit"});
    ASSERT_TRUE(file_gets(host_log, "NET: Host complete")) << meeting_text(host_log);
    GameCopy joiner(dir.path(), {"--instance", "2", "--join", "127.0.0.1:47700", "--name", "Bob", "--then", "quit"});
    ASSERT_TRUE(file_gets(joiner_log, "NET: Join complete")) << meeting_text(joiner_log);
    EXPECT_EQ(joiner.close(), 0);
    EXPECT_EQ(host.close(), 0);

    const std::string hosted = meeting_text(host_log);
    for (const char* line : {"NET: Starting link\r\n", "NET: Create player Ann\r\nNET: Host complete\r\n",
                             "NET: Stopping link\r\n", "NET: Destroy dplay\r\n"})
        EXPECT_NE(hosted.find(line), std::string::npos) << line << hosted;
    const std::string joined = meeting_text(joiner_log);
    // The joiner's search sends to the host alone: a search finds the session, the first one or, when
    // the host's answer comes after that search has ended, a later one.
    const auto first = joined.find("NET: Find sessions\r\n");
    EXPECT_NE(first, std::string::npos) << joined;
    EXPECT_NE(joined.find("NET: Found 00000000 ", first), std::string::npos) << joined;
    for (const char* line : {"NET: Create player Bob\r\nNET: Join complete\r\n", "NET: Destroy dplay\r\n"})
        EXPECT_NE(joined.find(line), std::string::npos) << line << joined;
    for (const std::filesystem::path& log : {dir.path() / "zelk.log", dir.path() / "zelk-2.log"}) {
        const std::string text = meeting_text(log);
        EXPECT_NE(text.find("menu::launch: the lobby is left; leaving (--then quit)"), std::string::npos) << text;
        EXPECT_EQ(text.find("fatal::report"), std::string::npos) << text;
    }
    EXPECT_NE(meeting_text(dir.path() / "zelk-2.log").find("net: TCP/IP connection, host \"127.0.0.1\", port 47700"),
              std::string::npos);
}

// Whether every row of a lobby's table shows a result: the row's last result and the sum of its
// results (the columns from x 466 and from x 631) alike, as they are before the first race (both
// 0) and after it (both its time). While a player races, its row's last result shows its share of
// the stage or the no-result text. (The demo font inks every digit alike, so which time a column
// shows cannot be told on the screen.)
bool rows_show_a_result(const ScreenGrab& grab) {
    constexpr std::uint32_t last_result_x = 466, result_sum_x = 631, time_width = 150;
    if (table_rows(grab) == 0) return false;
    for (std::uint32_t y = 132; y < 326; ++y)
        for (std::uint32_t x = 0; x < time_width; ++x)
            if (grab.at(last_result_x + x, y) != grab.at(result_sum_x + x, y)) return false;
    return true;
}

// A screenshot the game wrote (an 8-bit RGB picture) as a grab; none when it does not decode.
ScreenGrab screenshot_grab(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScreenGrab grab;
    const auto chunks = gfx::png_chunks(bytes);
    if (!chunks.ok() || !*chunks || !(*chunks)->has_data || (*chunks)->colour_type != 2) return grab;
    const gfx::PngChunks& found = **chunks;
    const std::size_t row = std::size_t{found.width} * 3;
    std::vector<std::uint8_t> rows((row + 1) * found.height);
    if (!gfx::png_inflate(std::span(bytes).subspan(found.data_offset, found.data_length), rows).ok()) return grab;
    if (!gfx::png_unfilter(rows, row, found.height, 3).ok()) return grab;
    grab.width = found.width;
    grab.height = found.height;
    for (std::size_t k = 0; k < std::size_t{found.width} * found.height; ++k)
        grab.pixels.push_back(std::uint32_t{rows[3 * k]} << 16 | std::uint32_t{rows[3 * k + 1]} << 8 | rows[3 * k + 2]);
    return grab;
}

// The screenshots in a folder.
std::vector<std::filesystem::path> screenshots_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
}

// Waits for a screenshot in a folder that is none of those taken before and reads whole; its
// path, none at the bound.
std::optional<std::filesystem::path> new_screenshot(const std::filesystem::path& folder,
                                                    const std::vector<std::filesystem::path>& before = {}) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& shot : screenshots_in(folder))
            if (std::find(before.begin(), before.end(), shot) == before.end() && screenshot_grab(shot).present())
                return shot;
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

// Whether every piece of the HUD's panel is painted from the HUD sheets where it lies on the
// 800 x 600 screen.
bool shows_hud(const ScreenGrab& grab) {
    if (grab.width != 800 || grab.height != 600) return false;
    for (const HudPiece& piece : hud_panel) {
        std::size_t inked = 0, all = 0;
        for (int y = piece.y0; y < piece.y1; ++y)
            for (int x = piece.x0; x < piece.x1; ++x, ++all) {
                const std::uint32_t p = grab.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                inked += hud_face({static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                        static_cast<int>(p & 0xFF)});
            }
        if (inked * 10 < all * 3) return false;
    }
    return true;
}

// The demo folder's options with its first player watching from in the car (view 0), the rear
// mirror shown.
std::string in_car_options() {
    std::string options = demo_options(false);
    const std::string chase = "view = 4";
    options.replace(options.find(chase), chase.size(), "view = 0, rear_mirror = 1");
    return options;
}

// The rear mirror of a single view on the 800 x 600 screen: the first player's place with the
// stage bar shown (the folder's driver info switch, on, shows it), in the HUD's whole box (the
// folder narrows it to no aspect).
race::MirrorRect mirror_box() {
    const auto rect = race::mirror_place(race::mirror_place_index(0, 0, true), 0, 800, 600, 0);
    return rect.ok() ? *rect : race::MirrorRect{};
}

// Whether a race frame shows the rear mirror in its box: the mirror's black backdrop over a fifth
// or more of the box (the mirror draws no sky: above the road behind, and wherever no course lies
// behind the start line, the backdrop shows), and the sky of the view on every side around it.
bool shows_mirror(const ScreenGrab& grab) {
    const race::MirrorRect box = mirror_box();
    const std::uint32_t x1 = box.x + box.width, y1 = box.y + box.height;
    if (box.width == 0 || box.x < 2 || box.y < 2 || grab.width <= x1 + 1 || grab.height <= y1 + 1) return false;
    std::size_t black = 0;
    for (std::uint32_t y = box.y; y < y1; ++y)
        for (std::uint32_t x = box.x; x < x1; ++x) black += grab.at(x, y) == 0;
    // (A pixel off the box's edges, which the mirror's picture may reach at its corners.)
    std::size_t black_outside = 0;
    for (std::uint32_t x = box.x; x < x1; ++x) black_outside += (grab.at(x, box.y - 2) == 0) + (grab.at(x, y1 + 1) == 0);
    for (std::uint32_t y = box.y; y < y1; ++y) black_outside += (grab.at(box.x - 2, y) == 0) + (grab.at(x1 + 1, y) == 0);
    return black * 5 > std::size_t{box.width} * box.height && black_outside == 0;
}

// The pixels of a box that show the demo car's paint (either of its plate's two colours, a step or
// so off through the frame's colour conversion).
using CarPaint = std::array<std::array<std::uint8_t, 3>, 2>;
std::size_t car_paint_in(const ScreenGrab& grab, const CarPaint& paints, std::uint32_t x0, std::uint32_t y0,
                         std::uint32_t x1, std::uint32_t y1) {
    constexpr int paint_slack = 3;
    std::size_t painted = 0;
    for (std::uint32_t y = y0; y < y1 && y < grab.height; ++y)
        for (std::uint32_t x = x0; x < x1 && x < grab.width; ++x) {
            const std::uint32_t p = grab.at(x, y);
            const std::array<int, 3> rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                         static_cast<int>(p & 0xFF)};
            painted += std::any_of(paints.begin(), paints.end(), [&](const auto& paint) {
                for (std::size_t c = 0; c < 3; ++c)
                    if (std::abs(rgb[c] - int{paint[c]}) > paint_slack) return false;
                return true;
            });
        }
    return painted;
}

// A car behind as the rear mirror shows it: the car paint in the mirror's box.
std::size_t paint_behind(const ScreenGrab& grab, const CarPaint& paints) {
    const race::MirrorRect box = mirror_box();
    return car_paint_in(grab, paints, box.x, box.y, box.x + box.width, box.y + box.height);
}

// Where a car ahead shows on the 800 x 600 screen: the view between the stage bar above and the
// dial and map below, but for the rear mirror's box (a car near ahead may stand as high as the
// time block, as the car's pitch on its springs turns the view).
std::size_t paint_ahead(const ScreenGrab& grab, const CarPaint& paints) {
    return car_paint_in(grab, paints, 0, 32, 800, 440) - paint_behind(grab, paints);
}

// The pixels inked in the chat panel, between the table's band and the rule over the buttons.
std::size_t chat_ink(const ScreenGrab& grab) {
    std::size_t inked = 0;
    for (std::uint32_t y = 332; y < 486; ++y)
        for (std::uint32_t x = 0; x < 800; ++x) inked += grab.at(x, y) != lobby_backdrop;
    return inked;
}

// Two copies on virtual displays of their own, keys typed into their windows: the host chooses
// the sprint as the lobby's course, both get ready, the host's agreement starts the race, each
// loads the sprint for two cars, drives to its finish and is back in the lobby with its time
// posted; Escape then leaves each lobby in order.
TEST(Netplay, TwoReadyCopiesRaceTogetherAndComeBackToTheLobby) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TwoReadyCopiesRaceTogetherAndComeBackToTheLobby");
}

TEST(InNamespace, TwoReadyCopiesRaceTogetherAndComeBackToTheLobby) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    const TempDir& dir = pair.dir;
    // Each player watches from in the car (view 0, which does not draw the own car): any car
    // paint in a window is the other player's car. (The joiner's first start copies the folder's
    // var as its own.)
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << in_car_options();
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    const std::filesystem::path &host_log = pair.host_log, &joiner_log = pair.joiner_log;
    const std::filesystem::path &host_program_log = pair.host_program_log, &joiner_program_log = pair.joiner_program_log;
    const CarPaint& paint = pair.car_paint;
    for (PlayedGame* copy : {&host, &joiner}) ASSERT_TRUE(copy->wait_for(lobby_takes_keys));
    // Each table shows both players, on the screen and in the screenshot of keypad 0.
    for (auto [copy, folder] : {std::pair{&host, dir.path()}, std::pair{&joiner, dir.path() / "instances/2"}}) {
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present());
        ASSERT_TRUE(copy->key("KP_Insert"));
        const auto shot = new_screenshot(folder / "savedata/snapshot");
        ASSERT_TRUE(shot) << folder;
        EXPECT_EQ(table_row_bands(screenshot_grab(*shot)).size(), 2u) << *shot;
    }

    // A third copy joins the waiting lobby from the menus, as a player does: Join network game
    // with no host address typed finds the host through the LAN search (its target on this
    // machine, at the usual port). Every table shows three rows; it leaves with Escape, and the
    // others' tables go back to two.
    {
        VirtualDisplay third_display("800x600x24");
        ASSERT_TRUE(third_display.running()) << third_display.why();
        const std::filesystem::path third_log = dir.path() / "instances/3/var/logfile.txt";
        PlayedGame third(third_display, dir.path(), {"--instance", "3"});
        MenuWalk walk(third);
        WALK(walk.wait("menu::play_films: runs"));
        ASSERT_TRUE(third.key("space"));
        WALK(walk.wait("menu::main_menu_loop: takes keys"));
        // The main menu's third item, then the network menu's first.
        WALK(walk.move("Right"));
        WALK(walk.move("Right"));
        WALK(walk.open("menu::network_rally_loop"));
        ASSERT_TRUE(third.key("Return"));
        // Return takes the highlighted row of the connections' list (TCP/IP, the only one here),
        // then of the sessions' list once the search has found the host's session.
        for (const char* chosen : {"NET: Find sessions", "NET: Join session"}) {
            bool picked = false;
            for (int tries = 0; tries < 20 && !picked; ++tries)
                picked = file_gets(third_log, chosen, 1s) || (third.key("Return") && file_gets(third_log, chosen, 1s));
            ASSERT_TRUE(picked) << chosen << meeting_text(third_log) << third.log();
        }
        EXPECT_NE(meeting_text(third_log).find("NET: Found 00000000 "), std::string::npos) << meeting_text(third_log);
        ASSERT_TRUE(file_gets(third_log, "NET: Join complete")) << meeting_text(third_log) << third.log();
        EXPECT_NE(third.log().find("net: TCP/IP connection, host \"\", port 47624"), std::string::npos) << third.log();
        for (PlayedGame* copy : {&host, &joiner, &third})
            EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 3; }).present());
        ASSERT_TRUE(third.wait_for(lobby_takes_keys) && lobby_keys(third, {"Escape"}));
        WALK(walk.wait("menu::network_rally_loop: takes keys"));
        EXPECT_EQ(third.stop(), 0);
        EXPECT_EQ(third.log().find("fatal::report"), std::string::npos) << third.log();
    }
    for (PlayedGame* copy : {&host, &joiner}) {
        const ScreenGrab two = copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; });
        EXPECT_TRUE(two.present());
    }

    // The joiner writes a line in the chat (the chat button is lit) and sends it with Return: the
    // host's chat panel shows it, and the joiner's once the host has passed it back.
    EXPECT_EQ(chat_ink(host.grab()), 0u);
    ASSERT_TRUE(lobby_keys(joiner, {"Return", "h", "e", "l", "l", "o", "Return"}));
    for (auto [copy, log] : {std::pair{&host, host_program_log}, std::pair{&joiner, joiner_program_log}})
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return shows_lobby(g) && chat_ink(g) > 0; }).present())
            << chat_ink(copy->grab()) << meeting_text(log);

    // The host chooses the course: one to the right of the chat button is the course button,
    // whose stage screen is moved on to the sprint (stage 1-2: its third row, the stage number)
    // and taken with Return. The host's record carries its course to the joiner's table and race.
    {
        ASSERT_TRUE(lobby_keys(host, {"Right", "Return"}));
        MenuWalk walk(host);
        WALK(walk.wait("menu::select_stage_loop: takes keys"));
        for (const char* key : {"Down", "Down", "Right"}) WALK(walk.move(key));
        WALK(walk.press("Return", "menu::net_screens: the stage chosen: set 0, rally 0, stage 2: course 22"));
    }

    // From the course button two to the right is the ready button, from the joiner's chat button
    // three (its lower row has no course button); a further step stays there.
    for (PlayedGame* copy : {&joiner, &host}) ASSERT_TRUE(lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
    ASSERT_TRUE(file_gets(host_log, "NET: Lets rally")) << meeting_text(host_log);
    for (const std::filesystem::path& log : {host_log, joiner_log})
        ASSERT_TRUE(file_gets(log, "CALLING DOPLAYGAME - START", 60s)) << meeting_text(log);
    {
        const std::string hosted = meeting_text(host_log), joined = meeting_text(joiner_log);
        EXPECT_NE(hosted.find("NET: Disable new players"), std::string::npos) << hosted;
        for (const std::string& text : {hosted, joined}) {
            for (const char* line : {"LOADING NETWORK START", "[morvanumcars] 2", "LOADING NETWORK COMPLETE"})
                EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
        EXPECT_NE(hosted.find("[localnpn] 0"), std::string::npos) << hosted;
        EXPECT_NE(joined.find("[localnpn] 1"), std::string::npos) << joined;
    }
    // The command line's lobby took the folder's first stage (1-1, the loop's course 21) until
    // the host chose the sprint; both race the sprint's course.
    EXPECT_NE(meeting_text(host_program_log).find("menu::launch: the lobby's stage: set 0, rally 0, stage 1: course 21"),
              std::string::npos)
        << meeting_text(host_program_log);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
        EXPECT_NE(meeting_text(log).find(sprint_loaded), std::string::npos) << meeting_text(log);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
        EXPECT_EQ(meeting_text(log).find("has no course"), std::string::npos) << meeting_text(log);
    // Each machine puts the two cars on places of their own, and both put them alike.
    {
        const std::string hosted = start_places(meeting_text(host_program_log));
        const std::string joined = start_places(meeting_text(joiner_program_log));
        EXPECT_FALSE(start_place_of(hosted, 1).empty()) << hosted;
        EXPECT_NE(start_place_of(hosted, 0), start_place_of(hosted, 1)) << hosted;
        EXPECT_EQ(hosted, joined);
    }
    // Both race: each one's recording has gone a second into the race.
    ASSERT_TRUE(file_gets(host_program_log, "replay check: recording, clock 1000", 60s)) << meeting_text(host_program_log);
    ASSERT_TRUE(file_gets(joiner_program_log, "replay check: recording, clock 1000", 60s))
        << meeting_text(joiner_program_log);

    // Each watches from in its car, which it does not draw; the cars stand where they started,
    // side by side. Keypad 0, held a moment so that race frames see it down, writes screenshots of
    // the race frame: the HUD's panel over the view and the rear mirror in its box. (The lobby's
    // keypad 0 wrote the lobby's screenshot alone: none of the loading picture at the race's start.)
    const ScreenGrab hosts = host.grab_until(shows_hud);
    ASSERT_TRUE(hosts.present()) << "the host";
    const auto screenshot = [](PlayedGame& copy, const std::filesystem::path& folder) {
        const std::filesystem::path shots = folder / "savedata/snapshot";
        const std::vector<std::filesystem::path> before = screenshots_in(shots);
        EXPECT_EQ(before.size(), 1u) << folder;
        std::vector<ScreenGrab> taken;
        if (!copy.xdotool({"keydown", "KP_Insert", "sleep", "0.3", "keyup", "KP_Insert"}) || !new_screenshot(shots, before))
            return taken;
        for (const std::filesystem::path& shot : screenshots_in(shots)) {
            if (std::find(before.begin(), before.end(), shot) != before.end()) continue;
            ScreenGrab in_race = screenshot_grab(shot);
            if (!in_race.present()) continue;  // still being written
            EXPECT_TRUE(shows_hud(in_race)) << shot;
            EXPECT_TRUE(shows_mirror(in_race)) << shot;
            taken.push_back(std::move(in_race));
        }
        return taken;
    };
    // The host drives off (the accelerate key held: the folder's player drives with the
    // automatic box) for a car's length or so, then brakes and
    // stands ahead of the joiner's car, which shows in its rear mirror; its screenshot shows it
    // there. (The keys are held for their times by one call, so how far the car goes does not
    // hang on how fast the test sees the screen. The brake stays held, and the automatic box
    // then backs the car past the joiner's: the mirror shows the joiner's car for a second or so,
    // so each grab is told at once, with the paint the pair kept.)
    {
        ASSERT_TRUE(host.xdotool({"keydown", "Up", "sleep", "1.5", "keyup", "Up", "keydown", "Down"}));
        std::size_t most_behind = 0;
        const ScreenGrab behind = host.grab_until([&](const ScreenGrab& g) {
            most_behind = std::max(most_behind, paint_behind(g, paint));
            return paint_behind(g, paint) > 200;
        });
        ASSERT_TRUE(behind.present()) << "no car in the host's rear mirror: at most " << most_behind;
        const std::vector<ScreenGrab> shots = screenshot(host, dir.path());
        ASSERT_FALSE(shots.empty());
        for (const ScreenGrab& shot : shots) EXPECT_GT(paint_behind(shot, paint), 200u);
    }
    // The host's car now stands ahead of the joiner's, its brake held, and the joiner sees it in
    // its view, and so does the joiner's screenshot. (The joiner's copy of the host's car follows
    // the host's messages a little behind, so it may still be moving off while keypad 0 is held:
    // the first of its screenshots shows it nearest.)
    const ScreenGrab ahead = joiner.grab_until([&](const ScreenGrab& g) { return shows_hud(g) && paint_ahead(g, paint) > 1000; });
    ASSERT_TRUE(ahead.present()) << "no car ahead of the joiner: " << paint_ahead(joiner.grab(), paint);
    EXPECT_GT(pixels_differing(ahead, hosts, 200, 120, 600, 440), 400u * 320 / 10);
    {
        const std::vector<ScreenGrab> shots = screenshot(joiner, dir.path() / "instances/2");
        ASSERT_FALSE(shots.empty());
        std::vector<std::size_t> painted;
        for (const ScreenGrab& shot : shots) painted.push_back(paint_ahead(shot, paint));
        EXPECT_GT(*std::max_element(painted.begin(), painted.end()), 1000u) << ::testing::PrintToString(painted);
    }
    ASSERT_TRUE(host.xdotool({"keyup", "Down"}));

    // Each drives its car to the finish and is back in the lobby, the host first while the
    // joiner's car stands behind: the host's table shows the joiner still racing (its row
    // without a result) until the joiner is back too.
    ASSERT_TRUE(drive_to_the_finish(host, host_log)) << meeting_text(host_program_log);
    EXPECT_TRUE(host.grab_until([](const ScreenGrab& g) { return table_rows(g) == 2 && !rows_show_a_result(g); }).present());
    ASSERT_TRUE(drive_to_the_finish(joiner, joiner_log)) << meeting_text(joiner_program_log);
    EXPECT_TRUE(file_gets(host_program_log, "net: new players let in again", 60s)) << meeting_text(host_program_log);
    // The host lets new players in again only once no player is racing: the joiner's record says
    // it is back with its time posted. Each table shows both players' results.
    for (PlayedGame* copy : {&host, &joiner}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 2));
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2 && rows_show_a_result(g); }).present());
    }
    // Each posted its stage time: the joiner's car set off only once the host was back, so its
    // time is the longer.
    const int host_time = posted_time(meeting_text(host_program_log));
    EXPECT_GT(host_time, 0) << meeting_text(host_program_log);
    EXPECT_GT(posted_time(meeting_text(joiner_program_log)), host_time) << meeting_text(joiner_program_log);
    // Escape leaves each lobby in order, and the run ends.
    for (auto [copy, log] : {std::pair{&joiner, joiner_program_log}, std::pair{&host, host_program_log}}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 2) && lobby_keys(*copy, {"Escape"}));
        EXPECT_TRUE(file_gets(log, "menu::launch: the lobby is left; leaving (--then quit)", 60s)) << meeting_text(log);
    }
    // Every screenshot of the run, the lobby's and the race's, reads as words: no numbered text.
    for (auto [copy, folder] : {std::pair{&host, dir.path()}, std::pair{&joiner, dir.path() / "instances/2"}})
        for (const std::filesystem::path& shot : screenshots_in(folder / "savedata/snapshot"))
            EXPECT_EQ(numbered_placeholders(screen_words(*copy, shot).value_or("")), std::vector<std::string>{}) << shot;
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log}) {
        const std::string text = meeting_text(log);
        EXPECT_EQ(text.find("fatal::report"), std::string::npos) << text;
        EXPECT_EQ(text.find("menu::launch refused"), std::string::npos) << text;
        EXPECT_EQ(text.find("the window was closed during the race"), std::string::npos) << text;
    }
    // The race messages' lines ("send p", "rcvd fm plyr" and the like) are the drive step's, which
    // runs in the race loop alone: the loop turns the game log off while it runs, so neither game
    // log holds one (the messages show as the other car in the views instead).
    for (const std::filesystem::path& log : {host_log, joiner_log}) {
        const std::string text = meeting_text(log);
        for (const char* line : {"NET: Stopping link", "NET: Destroy dplay"})
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        for (const char* line : {"send j ", "send p ", "send x ", "rcvd fm plyr"})
            EXPECT_EQ(text.find(line), std::string::npos) << line << text;
    }
}

}  // namespace
}  // namespace zelk::test
