// Any bytes as the recording file, opened as its slot: the head, notes, tail and every block are
// read and checked before play-back starts; refused or opened, never a fault.
#include <cstdint>
#include <span>

#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/replay_steps.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::race::replay;
    static const zelk::fuzz::WorkFolder folder;
    static const std::unique_ptr<zelk::Session> session = zelk::session::build_session();
    folder.write("savedata/replay/tmpreplay", std::span<const std::uint8_t>(data, size));
    zelk::install::reset_directories();
    ReplayCell cell;
    (void)zelk::files::io::copy_replay(*session, cell, 222);
    close_replay(*session, cell);
    return 0;
}
