// Any bytes as the working replay file, opened as its slot: the header, the notes and the index
// are read and checked before play-back starts; refused or opened, never a fault. The working
// file carries the mark that it holds a replay, as after a race: without it the slot opens nothing.
#include <cstdint>
#include <span>

#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/replay_steps.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::race::replay;
    static const zelk::fuzz::WorkFolder folder;
    folder.write("savedata/replay/working", std::span<const std::uint8_t>(data, size));
    zelk::install::reset_directories();
    ReplayState state;
    state.working_name = "savedata\\replay\\working";
    state.index.working_replay = 1;  // the mark that the working file holds a replay
    (void)open_replay_slot(state, 222);
    close_replay(state);
    return 0;
}
