// Opening a replay slot: the slot number becomes a file, numbered replays are copied to the
// working replay file first, and the replay's header, notes and index are read and checked before
// play-back starts at the first position.
#pragma once

#include <cstdint>
#include <string>

#include "race/replay/replay_state.hpp"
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
// none), 222 the working file, 512-531 the automatic replays, any other the game's replay of
// slot - 100.
Result<SlotPath> replay_slot_path(const ReplayState& state, std::uint32_t slot);

// The outcome, or an error: a refused path or file id, "no replay file was named", or the error
// of a move to a frame or of the play-back's start. A failed copy is logged as "files: copying
// the replay \"{slot's path}\": {step}: {why}".
Result<SlotOutcome> open_replay_slot(ReplayState& state, std::uint32_t slot);

}  // namespace zelk::race::replay
