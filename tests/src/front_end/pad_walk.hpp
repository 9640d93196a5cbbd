// A walk's gamepad: SDL's virtual gamepad plugged into the walked game (the pad library preloaded
// into it), with which player 1 goes from the main menu to his controller page by the D-pad and
// the south button alone and takes the pad as his controller (the page, opened again, sets it up and
// the game log lists it), and which, in the race that player starts, turns the car with its left
// stick, speeds it up with its right trigger, feels the road in its rumble motors and is then
// unplugged, the race going on from the keyboard.
#pragma once

#include <fmt/format.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>

#include "walked_game.hpp"
#include "zelk/test/growing_file.hpp"
#include "zelk/test/pad_line.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {

inline constexpr std::string_view walk_pad_name = "zelk walk pad";

struct PadWalk {
    static constexpr int rumble_steps = 4, trigger_released = -32768;
    PadLine line;

    // Made before the game starts: the game's environment loads the pad's library.
    explicit PadWalk(WalkedGame& run) : line(run.folder.path()) { run.environment = line.environment(); }

    // The pad plugged in, the game listing it as a gamepad for the menus, its triggers let go (SDL
    // reads a virtual trigger at its middle as half pulled).
    WalkStep plug_in(MenuWalk& walk) {
        if (!line.ready()) return {"no pipe for the pad's commands"};
        if (!line.attach(walk_pad_name)) return {"the pad was not plugged in"};
        if (WalkStep seen =
                walk.wait(fmt::format("{} appeared; a gamepad for the menus: true", walk_pad_name));
            !seen)
            return seen;
        for (const int trigger : {pad_axis::trigger_left, pad_axis::trigger_right})
            if (!line.axis(trigger, trigger_released)) return {"the pad's triggers were not let go"};
        return {};
    }

    // From the main menu with the keyboard: the pad plugged in, player 1's controller page opened
    // (the options' first item, its first, and the details page's ninth, which a listed pad
    // enables).
    WalkStep controller_page_by_keys(MenuWalk& walk) {
        if (WalkStep plugged = plug_in(walk); !plugged) return plugged;
        if (WalkStep options = options_from_main_menu(walk); !options) return options;
        for (std::string_view loop : {"menu::player_details_loop", "menu::player_pages::player1_details"})
            if (WalkStep opened = walk.open(loop); !opened) return opened;
        for (int k = 0; k < 8; ++k)
            if (WalkStep moved = walk.move("Down"); !moved) return moved;
        return walk.open("menu::player_pages::player1_controller");
    }

    // From the main menu: the pad plugged in, the D-pad and the south button open player 1's
    // controller page (the options' first item, its first, and the details page's ninth, which a
    // listed pad enables), the page's second item takes the pad (the D-pad's Right: the page's
    // first line then names it, "(1) " and its name, in place of the keyboard's), its fourth raises
    // the rumble's strength, and the east button goes back to the main menu, whose first item the
    // D-pad's Left then highlights again.
    WalkStep choose_for_player_one(WalkedGame& run) {
        MenuWalk& walk = *run.walk;
        if (WalkStep plugged = plug_in(walk); !plugged) return plugged;
        for (int k = 0; k < 3; ++k)
            if (WalkStep moved = move(walk, pad_button::dpad_right, "Right"); !moved) return moved;
        for (std::string_view loop :
             {"menu::options_loop", "menu::player_details_loop", "menu::player_pages::player1_details"})
            if (WalkStep opened = open(walk, loop); !opened) return opened;
        for (int k = 0; k < 8; ++k)
            if (WalkStep moved = move(walk, pad_button::dpad_down, "Down"); !moved) return moved;
        if (WalkStep page = open(walk, "menu::player_pages::player1_controller"); !page) return page;
        if (WalkStep moved = move(walk, pad_button::dpad_down, "Down"); !moved) return moved;
        const std::uint32_t on_keyboard = name_row(run.game->grab());
        if (WalkStep taken = move(walk, pad_button::dpad_right, "Right"); !taken) return taken;
        const ScreenGrab named =
            run.game->grab_until([&](const ScreenGrab& g) { return name_row(g) != on_keyboard; });
        if (!named.present()) return {"the controller page does not name the pad"};
        if (name_row(named) <= on_keyboard) return {"the pad's name is no longer than the keyboard's line"};
        // The fourth item, the rumble's strength (none at first), raised a few steps.
        for (int k = 0; k < 2; ++k)
            if (WalkStep moved = move(walk, pad_button::dpad_down, "Down"); !moved) return moved;
        for (int k = 0; k < rumble_steps; ++k)
            if (WalkStep raised = move(walk, pad_button::dpad_right, "Right"); !raised) return raised;
        // Opened again with the pad as his controller, the page sets the pad up for him: the game
        // log lists its settings (controller 0 of the table, its five axes and ten buttons, ...).
        if (WalkStep back = pad_press(walk, line, pad_button::east, "menu::player_pages::player1_details: takes keys");
            !back)
            return back;
        if (WalkStep page = open(walk, "menu::player_pages::player1_controller"); !page) return page;
        if (WalkStep listed = game_log_shows(run, "JOY: 0 5 10 axmode= "); !listed) return listed;
        for (std::string_view loop : {std::string_view("menu::player_pages::player1_details"),
                                      std::string_view("menu::player_details_loop"),
                                      std::string_view("menu::options_loop"), main_menu})
            if (WalkStep back = pad_press(walk, line, pad_button::east, fmt::format("{}: takes keys", loop));
                !back)
                return back;
        // The main menu on its first item again.
        for (int k = 0; k < 3; ++k)
            if (WalkStep moved = move(walk, pad_button::dpad_left, "Left"); !moved) return moved;
        return {};
    }

    // In a race under way on the pad: from the race's first check line the left stick is held a
    // little to the left, and by the next line (ten seconds on, the car standing on the line) it
    // has turned the car's steering to the left; the stick is then centred and the right trigger
    // held, and by the line after (ten more seconds) the trigger has sped the car up, its steering
    // straight again and the car on the heading it stood on. Once the game has set the pad's
    // motors too, the trigger is let go and the pad unplugged, and the game says it has gone.
    WalkStep drive_until_felt_then_unplug(MenuWalk& walk, WalkedGame& run) {
        // The motors' settings before the race's own (the controller page may have set some).
        const std::size_t before = line.rumbles().size();
        const CheckedCar start = checked_car(walk, run, "replay check: recording, clock 1:");
        if (!start.step) return start.step;
        if (!line.axis(pad_axis::left_x, stick_left)) return {"the left stick was not moved"};
        const CheckedCar standing = checked_car(walk, run, "replay check: recording, clock 1000:");
        if (!standing.step) return standing.step;
        if (!(standing.steering < -steered))
            return {fmt::format("the stick held left turned the car's steering to {} only", standing.steering)};
        if (!(std::abs(standing.heading - start.heading) < least_turn))
            return {fmt::format("the car standing on the line turned from {} to {} degrees", start.heading,
                                standing.heading)};
        if (!line.axis(pad_axis::left_x, 0) || !line.axis(pad_axis::trigger_right, 32767))
            return {"the stick was not centred or the right trigger not pulled"};
        const CheckedCar driven = checked_car(walk, run, "replay check: recording, clock 2000:");
        if (!driven.step) return driven.step;
        if (!(driven.speed > 5.0f)) return {fmt::format("the right trigger drove the car at {} only", driven.speed)};
        if (driven.steering != 0)
            return {fmt::format("the centred stick left the car's steering at {}", driven.steering)};
        if (!(std::abs(driven.heading - standing.heading) < least_turn))
            return {fmt::format("with the stick centred the car turned from {} to {} degrees", standing.heading,
                                driven.heading)};
        if (WalkStep felt = rumbled(before); !felt) return felt;
        if (!line.axis(pad_axis::trigger_right, trigger_released) || !line.detach())
            return {"the pad was not unplugged"};
        return walk.wait(fmt::format("\"{}\" has gone", walk_pad_name));
    }

  private:
    // A quarter of the stick's way to the left, the steering (of the car's -256 .. 256) that shows
    // it, and the turn in degrees within which the car keeps its heading.
    static constexpr int stick_left = -8192, steered = 16;
    static constexpr double least_turn = 0.1;
    // Car 0 as a check line of the race shows it: its speed, steering and heading (in degrees,
    // from the way it faces).
    struct CheckedCar {
        WalkStep step;
        float speed = 0;
        int steering = 0;
        double heading = 0;
    };
    static CheckedCar checked_car(MenuWalk& walk, WalkedGame& run, std::string_view check) {
        CheckedCar car{walk.wait(check)};
        if (!car.step) return car;
        const std::string log = run.log();
        const std::size_t at = log.rfind(check);
        std::uint32_t speed = 0, facing_x = 0, facing_z = 0;
        if (std::sscanf(log.c_str() + at + check.size(), " car 0 %*8x speed %8x gear %*d steering %d facing %8x %8x;",
                        &speed, &car.steering, &facing_x, &facing_z) != 4)
            car.step = {fmt::format("no speed, steering and heading of car 0 on the line \"{}\"", check)};
        car.speed = std::bit_cast<float>(speed);
        car.heading = std::atan2(std::bit_cast<float>(facing_z), std::bit_cast<float>(facing_x)) * 180.0 / std::numbers::pi;
        return car;
    }
    // The ink across the controller page's first line of values, where the controller's name
    // stands (the table's "(1) " and the pad's name).
    static std::uint32_t name_row(const ScreenGrab& grab) {
        return ink_width(grab, 444, 800, 213, any_ink, 27);
    }
    static WalkStep move(MenuWalk& walk, PadLine& pad, int button, std::string_view x_key) {
        return pad_move(walk, pad, button, game_key_code(x_key));
    }
    WalkStep move(MenuWalk& walk, int button, std::string_view x_key) {
        return move(walk, line, button, x_key);
    }
    WalkStep open(MenuWalk& walk, std::string_view loop) {
        if (WalkStep opened = pad_press(walk, line, pad_button::south, fmt::format("{}: runs", loop));
            !opened)
            return opened;
        return walk.wait(fmt::format("{}: takes keys", loop));
    }
    // Waits until the game log (var/logfile.txt) holds `text`; gives up after the walk's time for a
    // race.
    static WalkStep game_log_shows(WalkedGame& run, std::string_view text) {
        const std::filesystem::path game_log = run.folder.path() / "var/logfile.txt";
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        GrowingFile log(game_log);
        GrowingCount shown(text);
        while (log.refresh(), shown.in(log) == 0) {
            if (std::chrono::steady_clock::now() > give_up)
                return {fmt::format("the game log never showed \"{}\"", text)};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    // Waits for a report of the pad's motors past the first `before` (the game's own clock: the race's
    // effects run every 40 ms); gives up after the walk's time for a race.
    WalkStep rumbled(std::size_t before) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (line.rumbles().size() <= before) {
            if (std::chrono::steady_clock::now() > give_up) return {"the pad's motors were never set"};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
};

}  // namespace zelk::test
