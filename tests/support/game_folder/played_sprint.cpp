#include "zelk/test/played_sprint.hpp"

#include <chrono>

namespace zelk::test {

SprintRace race_the_sprint(const VirtualDisplay& display, const std::filesystem::path& folder) {
    // On a fixed game clock of 200 ms a frame shown: the race's 10 ms physics steps, and so its
    // recording, are those of the real clock, for a quarter of the frames drawn.
    PlayedGame race(display, folder, {"--stage", "1-2", "--car", "1", "--then", "quit"}, {"ZELK_FRAME_MS=200"});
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
