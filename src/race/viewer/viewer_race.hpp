// The replay viewer's entry and the race it plays: the viewer run around its screen and its
// close (on a fatal unwinding too), the viewer race set up from the open replay (its header
// decoded, its sounds loaded, the race started) and torn down again, and the viewed replay saved
// under a named slot.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race::viewer {

inline constexpr std::string_view list_holding_block = "a memory list holding a block";
inline constexpr std::string_view viewer_not_closed = "recover: the viewer could not be closed";
inline constexpr std::uint32_t last_race_replay = 222;

// 1 while the viewer screen runs.
std::atomic<std::uint8_t>& viewer_open();

// The viewer screen: given the entry kind x 256, gives its result byte. It opens the replay and
// sets the viewer race up itself.
using ViewerScreen = std::function<Result<std::uint8_t>(LaunchContext& context, std::uint32_t argument)>;

// Runs the screen with the entry kind (1, 2 or 3) and closes the viewer after it: the replay
// closed, the viewer race torn down, the viewing and play-finished bytes cleared. A fatal failure
// unwinding out of the screen closes the viewer first ("recover: the viewer could not be closed"
// in the program's log when that fails) and goes on unwinding.
Result<std::uint8_t> run_viewer(LaunchContext& context, std::uint32_t entry_kind, const ViewerScreen& screen);
// The viewer on the replay of the race just recorded (entry kind 3), or Ok(0) without one.
// Used by: nothing ("when the replay-available word is set, `race::viewer::run_viewer` with entry
// kind 3"; no step is named that calls it after a race).
Result<std::uint8_t> viewer_after_race(LaunchContext& context, const ViewerScreen& screen);

// The replay race's sound sets: the tune stopped, the race sound mode, the race's sounds loaded,
// the audio thread waited for; the pending set then cleared.
Status load_replay_sounds(LaunchContext& context);
// With a replay open: the race's memory lists and textures given back, the race screen mode, the
// header's settings, sounds and variables taken, the seed left, the race started, its sounds
// stopped, and the viewer-race flag set. Without one only the pending key is taken.
Status start_viewer_race(LaunchContext& context);
// When the viewer race is set up: its flag cleared, the race tidied, the front end's screen mode
// and sounds again, the fonts the viewer built given back. The pending key is taken.
Status end_viewer_race(LaunchContext& context);

// The open replay saved under slot `slot`'s name: Ok with whether the file was written.
Result<std::uint8_t> save_replay_as(Owners& owners, std::uint32_t slot);
// The last race's replay (222) opened, saved under the slot and closed; Ok(0) when there is none.
Result<std::uint8_t> save_last_replay_as(Owners& owners, std::uint32_t slot);

}  // namespace zelk::race::viewer
