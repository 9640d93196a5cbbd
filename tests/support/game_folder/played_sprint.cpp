#include "zelk/test/played_sprint.hpp"

#include <chrono>

namespace zelk::test {

SprintRace race_the_sprint(const VirtualDisplay& display, const std::filesystem::path& folder) {
    PlayedGame race(display, folder, {"--stage", "1-2", "--car", "1", "--then", "quit"});
    SprintRace result;
    if (race.wait_for("replay check: recording, clock 1000: ") && race.xdotool({"keydown", "Up"})) {
        const bool over = race.wait_for_within("menu::launch: the race is over", 1, std::chrono::seconds(90));
        const bool released = race.xdotool({"keyup", "Up"});
        result.finished = over && released && race.stop() == 0;
    }
    result.log = race.log();
    return result;
}

}  // namespace zelk::test
