// The demo folder's sprint raced as README starts it (`--stage 1-2 --car 1 --then quit`), the
// accelerator held from the recording's first checked second to the finish: the race recorded to
// savedata/replay/tmpreplay for the played tests that view it.
#pragma once

#include <filesystem>
#include <string>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

struct SprintRace {
    bool finished = false;  // the race was over and the program ended by itself with 0
    std::string log;        // the run's log
};

SprintRace race_the_sprint(const VirtualDisplay& display, const std::filesystem::path& folder);

}  // namespace zelk::test
