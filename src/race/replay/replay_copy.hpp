// Keeping replays: the replay last recorded or opened copied into a named or automatic slot, in
// the full form (the slot's path with ".zelr"), the compatible form (the slot's path) or both.
// Every copy is written beside its destination and renamed over it only once its tail is whole,
// so a copy that fails leaves the slot's old file as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "race/replay/replay_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race::replay {

inline constexpr std::string_view replay_name_what = "a replay's name";
inline constexpr std::uint32_t full_kind = 2;

// Writes one file form of the replay on show in the cell (its blocks read from the file it was
// opened from, the recording file for the one last recorded; each block's camera entry from the
// camera table): kind 2 the full form, 0 or 1 the compatible form with version 0x00050400 | kind.
// Ok(false) when there are no blocks, that file is missing or a read or write fails (the
// destination untouched then). A name longer than the
// head's room from its name field (1,056 bytes) is refused, "past the end of a buffer"; the head
// keeps at most the 32 bytes of its name field.
Result<bool> write_replay_copy(Session& session, const ReplayCell& cell, std::string_view name,
                               std::string_view destination, std::uint32_t kind);

// Saves the replay open in the cell under a slot's plain path: a full-form replay as its ".zelr"
// copy, and as the compatible file too when it has a cars list, at most two player cars and no
// car driven over the network (else an older compatible file is removed); a compatible-form
// replay as the compatible file (the ".zelr" copy removed once it is written).
Result<bool> save_replay_as(Session& session, const ReplayCell& cell, std::string_view plain_path,
                            std::string_view name);
Result<bool> save_named_replay(Session& session, ReplayCell& cell, std::uint32_t slot, std::string_view name);

// Keeps the race's recording as automatic replay n (slot 512 + n): the recording opened for
// play-back, saved, and closed again. Ok(false) when there was nothing to open.
Result<bool> keep_launch_replay(Session& session, ReplayCell& cell, std::uint32_t n, std::string_view name);

// Removes a file by its game path (the instance's mapping first); errors are dropped.
void remove_replay_file(std::string_view game_path);

}  // namespace zelk::race::replay
