// The replay steps that opening a slot calls: closing the open replay, the working file's path,
// the index, moves to a frame, the play-back settings and start. These are the least the slot
// needs until the replay player itself is here: a move only reads the index entry of its
// position, and play-back starts with nothing further to do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "race/replay/replay_state.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race::replay {

// Closes the open replay file, if any (its failure ignored), and forgets it.
void close_replay(ReplayState& state);

// The working file's game path: its stored name, then "." and the instance number for an instance.
std::string working_replay_path(const ReplayState& state);
std::string working_replay_path(std::string_view stored_name);

// For every slot but 221 and 222: the path with ".zelr" when that file exists, else the path.
std::string with_replay_extension(std::uint32_t slot, std::string_view game_path);

struct IndexRead {
    std::uint32_t count = 0;
    bool ok = false;
};
// Reads the index (its head, then its entries) from the open replay's current position.
IndexRead read_replay_index(ReplayIndex& index, files::FileId id, std::uint32_t size);

// Moves play-back to a position; the refusal flag when no replay is open; the error "a replay
// frame is past what a replay holds" for a position above 5,400 or a step above 100.
struct FrameMove {
    bool refused = false;
};
Result<FrameMove> goto_replay_frame(ReplayState& state, std::uint32_t position, std::uint32_t step);

void load_replay_settings(ReplayState& state, std::span<const std::uint8_t> settings);
Status start_replay_playback(ReplayState& state);

}  // namespace zelk::race::replay
