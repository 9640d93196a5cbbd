// The developer window over the game as the run has it: its frame drawn with the owners (the
// session, the screen's size, the race's sound objects) and the shell's frame hook set to it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "dev_window/dev_frame.hpp"
#include "physics/course/split_ranking.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk {
struct Owners;
struct Session;
}

namespace zelk::dev_window {

// The probe points the physics step left (the first min(count, 64)), read under the probe
// record's borrow, and the sun's point that the race frame left, when it is on the screen.
std::vector<ProbePoint> read_probe_points(Session& session);
std::optional<std::array<std::int32_t, 2>> read_sun_point();

// The Rivals page's table: the living race's split ranking record; between races the field as a
// race starts it, ninety empty entries.
const physics::SplitRanking& shown_rivals();

// One developer-window frame on the window's renderer. A renderer that is no longer live stops
// the program ("a renderer used after it was destroyed (platform bug)").
void run_dev_frame(SDL_Window* window, sdl::RendererHandle renderer, Owners& owners);

// Sets the shell's developer frame to run_dev_frame over the owners.
void install_dev_frame(Owners& owners);

}  // namespace zelk::dev_window
