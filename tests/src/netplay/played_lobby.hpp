// What the tests of copies played on virtual displays share: the lobby's backdrop told on a
// grab, the wait until a lobby takes keys, and a race left through the quit question or driven
// to its finish.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "game_copies.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

// Whether a grab shows the lobby's backdrop: the demo picture's two colours above and in the
// table's band.
constexpr std::uint32_t lobby_backdrop = 0x08F704;

inline bool shows_lobby(const ScreenGrab& grab) {
    return grab.present() && grab.width == 800 && grab.at(400, 50) == lobby_backdrop && grab.at(400, 200) == 0x28D714;
}

// Waits until a copy's lobby takes keys: its first frames after the opening pause (keys pressed
// in the pause count for nothing) change its lower screen twice, the frame drawn over the
// backdrop, then the highlighted button's blink.
inline bool lobby_frames_run(PlayedGame& copy) {
    const ScreenGrab backdrop = copy.grab_until(shows_lobby);
    if (!backdrop.present()) return false;
    const ScreenGrab framed = copy.grab_changed_from(backdrop, 0, 480, 800, 600);
    return framed.present() && copy.grab_changed_from(framed, 0, 480, 800, 600).present();
}

// Leaves the race of a copy through the quit question: Escape opens it (held a moment, so that a
// race frame sees it down), "y" answers it; again until the game log shows the race loop ended.
inline bool leave_race(PlayedGame& copy, const std::filesystem::path& game_log) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (!copy.xdotool({"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"}) || !copy.key("y")) return false;
        if (file_gets(game_log, "CALLING DOPLAYGAME - FINIS", 3s)) return true;
    }
    return false;
}

// Drives the car of a copy to the finish: the accelerator held, and a gear up (the folder's
// player drives with the manual box) every two seconds up to the fourth, held a moment so that
// race frames see it; until the game log shows the race loop ended.
inline bool drive_to_the_finish(PlayedGame& copy, const std::filesystem::path& game_log) {
    constexpr std::string_view finished = "CALLING DOPLAYGAME - FINIS";
    if (!copy.xdotool({"keydown", "Up"})) return false;
    bool over = false;
    for (int gear = 0; gear < 4 && !over; ++gear)
        over = copy.xdotool({"keydown", "Right", "sleep", "0.3", "keyup", "Right"}) && file_gets(game_log, finished, 2s);
    if (!over) over = file_gets(game_log, finished, 120s);
    return copy.xdotool({"keyup", "Up"}) && over;
}

}  // namespace zelk::test
