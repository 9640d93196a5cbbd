// Opening a replay slot for play-back: the slot number becomes a file, numbered replays are
// copied to the recording file first, and the replay's head, notes, tail and every block are read
// and checked into the replay cell before play-back starts at the first block.
#pragma once

#include <cstdint>
#include <string>

#include "race/replay/replay_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race::replay {

enum class SlotOutcome : std::uint8_t { Opened = 0, NothingToOpen = 1, Refused = 2 };

struct SlotPath {
    std::string game_path;
    std::uint32_t kept = 0;  // the number kept with the path; below 100 the slot is copied first
    bool working = false;    // the working replay file itself
    friend bool operator==(const SlotPath&, const SlotPath&) = default;
};

// 0-99 the user's replays, 221 the named replay file ("no replay file was named" when there is
// none), 222 the recording file, 512-531 the automatic replays, any other the game's replay of
// slot - 100.
Result<SlotPath> replay_slot_path(Session& session, const ReplayCell& cell, std::uint32_t slot);

}  // namespace zelk::race::replay

namespace zelk::files::io {

// Opens the slot's replay in the cell, closing one still open first. Refused (the file closed
// again): a head that is not a replay's, notes that give no cars or block shape, a tail cut short
// or without its mark, no blocks, a block that does not read. An error: a refused path or file id,
// "no replay file was named", a header field past what a race takes (the file closed), or the
// patch's. A failed copy is logged as "files: copying the replay \"{slot's path}\": {step}: {why}".
Result<race::replay::SlotOutcome> copy_replay(Session& session, race::replay::ReplayCell& cell, std::uint32_t slot);

}  // namespace zelk::files::io
