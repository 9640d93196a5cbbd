// The pieces a replay is opened, moved and closed with for play-back, all on the replay cell:
// the recording path, the tail read into the cell, the header's fields checked before anything of
// a replay is applied, the replay's physics patch applied and taken back, a move to a block (the
// block read into the cell's block image), and the close.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/open/open_files.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::replay {

using replay_v2::ReplayCell;

inline constexpr std::string_view frame_past_replay = "a replay frame is past what a replay holds";

// The recording file's game path: the stored name up to its first NUL, then "." and the instance
// number for an instance.
std::string working_replay_path(std::string_view stored_name);
// The Session's once-set recording path with the instance's number.
std::string recording_path(Session& session);

// For every slot but 221 and 222: the path with ".zelr" when that file exists, else the path.
std::string with_replay_extension(std::uint32_t slot, std::string_view game_path);

// Reads `length` bytes of tail from the file's position: its first four words into the tail head,
// the rest into the index (at most 5,400 entries). The bytes read, and whether the reads went well.
struct TailRead {
    std::uint32_t count = 0;
    bool ok = false;
};
TailRead read_tail(ReplayCell& cell, files::FileId file, std::uint32_t length);

// The header image's fields that later steps refuse fatally, checked as outside input: a stage
// of 52 or more, 0 or more than 8 cars, more than 4 players, a car model of 34 or more among the
// first four cars. The text names the field.
Status check_header_fields(std::span<const std::uint8_t> image);

// The replay's own physics patch, when its header has one and none is kept yet: the blocks
// store's parameters kept, the header's put in their place and the patches run.
Status apply_replay_patch(Session& session, ReplayCell& cell);

// Makes block a the current block and reads it into the block image, its camera entry into the
// camera table. No replay open: Ok(true), nothing read. a past 5,400 or b past 100: "a replay
// frame is past what a replay holds". a at or past the block count: the replay has ended, Ok(true).
// A seek that fails: Ok(true). A block that does not read is its error.
Result<bool> goto_replay_frame(ReplayCell& cell, std::uint32_t a, std::uint32_t b);

// The kept patch put back (when the replay's was applied) and the replay file closed.
void close_replay(Session& session, ReplayCell& cell);

}  // namespace zelk::race::replay
