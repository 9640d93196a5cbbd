#include "zelk/test/viewer_play.hpp"

#include <chrono>
#include <string_view>

namespace zelk::test {

bool stop_first_play(PlayedGame& game) {
    // The play's end says so in the log at once, before the panel sets up its marks and takes
    // keys, which on a loaded machine may come well after.
    constexpr std::string_view stopped = "replay check: the play-back ended", panel = "menu::replay_viewer: takes keys";
    const auto unheard = game.give_up() / 10;
    const auto give_up = std::chrono::steady_clock::now() + game.give_up();
    for (std::string log = game.log(); count_of(log, stopped) == 0 && count_of(log, panel) == 0; log = game.log()) {
        if (std::chrono::steady_clock::now() > give_up || !game.running() || !game.key("Escape")) return false;
        (void)game.wait_for_within(stopped, 1, unheard);
    }
    return game.wait_for(panel);
}

}  // namespace zelk::test
