// The Switches page: the game's drawing switches of the race settings, each numbered by the
// keypad key that once set it, and the developer window's own switch of light kind 2.
#pragma once

namespace zelk {
struct Session;
}

namespace zelk::dev_window {

void draw_switches_page(Session& session);

}  // namespace zelk::dev_window
