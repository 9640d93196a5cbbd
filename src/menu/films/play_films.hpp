// The game's films outside a menu screen: mode 0 the two intro films before the main menu, mode
// 1 none when the main menu stood idle and the two intro films when the options menu's item asks
// for them; then the attract sequence, the idle film and the credits race in turn until a key is
// pressed or the window is closed. Mode 1 puts the front end's scene and its tune back afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view zero_screen_height = "a screen height of 0 (2^32 rows)";

// What a run of the films reaches; the owners' port below, tests give their own.
struct FilmsPort {
    std::array<std::string, 3> films;  // intro film 1, intro film 2, the idle film
    std::function<void()> stop_tune_and_wait;
    std::function<bool()> zero_height;  // the screen is set and its picture height is 0
    std::function<std::uint8_t()> take_last_key;
    std::function<bool()> nofmv;
    std::function<bool(std::string_view path)> film_there;
    // True when the film ran to its end (or the window closed); false when a key stopped it.
    std::function<bool(std::string_view path)> play_film;
    std::function<Status()> prepare_demonstration;
    std::function<Status()> release_front_end_scene;  // mode 1, before the attract sequence
    std::function<Status()> credits_race;
    std::function<Status()> restore_front_end;        // mode 1, after it: the scene and the tune
    std::function<void()> quiet_audio;
    // The window's quit switch (a close, or the end asked of the program): the sequence stops.
    std::function<bool()> quit;
    // Mode 1 plays the two intro films too (the item that asks for them), as mode 0 always does.
    bool intro_films_on_request = false;
    // The attract sequence also after the intro films (mode 0).
    bool attract_after_intro = true;
};

// Runs the films over the port; the first failure is the result.
Status run_films(const FilmsPort& port, std::uint32_t mode);

// The port over the owners for a run of the mode.
FilmsPort owners_films_port(Owners& owners, std::uint32_t mode);

Status play_films(Owners& owners, std::uint32_t mode);
// Mode 1 with the intro films first: the options menu's "Intro film" item.
Status play_intro_films(Owners& owners);

}  // namespace zelk::menu
