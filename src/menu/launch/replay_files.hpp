// The replay a launch names, checked before the viewer is handed it: the file's head and the
// index at its end, a saved slot's file of either format, the saved replays listed by slot for a
// refusal, and the replay as the messages name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/launch/launch_values.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

inline constexpr std::uint32_t saved_replay_slots = 100;
inline constexpr std::uint32_t named_replay_slot = 221;   // the file named on the command line
inline constexpr std::uint32_t other_replay_slot = 222;
inline constexpr std::string_view no_saved_replays = "there are no saved replays (savedata\\replay)";

// The replay's title bytes (Windows-1252, up to its first zero), or why the file is not a whole
// replay of this game.
Result<std::string> open_replay_file(std::string_view game_path);

// "savedata\replay\replay" and the slot in two digits.
std::string replay_slot_plain_path(std::uint32_t slot);

// The plain path with ".zelr" when that names a regular file (never for slots 221 and 222), else
// the plain path.
std::string replay_slot_path(std::uint32_t slot, std::string_view plain_path);

// Slots next .. end-1; next is moved past the slot whose line is returned.
struct ReplaySlotRange {
    std::uint32_t next = 0, end = saved_replay_slots;
};
// "{slot} {title}" of the next slot whose file opens and checks; none at the range's end.
std::optional<std::string> next_saved_replay(ReplaySlotRange& range);
// The lines of every saved replay of slots 0..99, in slot order.
std::vector<std::string> saved_replays();

// A file as typed; a slot as "{slot} ({plain path})".
std::string describe_replay(const ReplayChoice& choice);

// The game path the launch's replay is read from: a typed path in Windows-1252, a slot's file of
// either format. A typed path with a character Windows-1252 cannot hold is refused.
Result<std::string> launch_replay_path(const ReplayChoice& choice);

// The path of a replay that opens and checks; any other ends the program with the saved replays
// listed.
std::string checked_launch_replay(const ReplayChoice& choice);

}  // namespace zelk::menu::launch
