// What the tests of copies played on virtual displays share: the lobby's backdrop told on a
// grab, the wait until a lobby takes keys, and a race left through the quit question.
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

}  // namespace zelk::test
