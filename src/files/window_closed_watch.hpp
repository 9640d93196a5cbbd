// The window-closed watch: until the game proper has started, closing the window also starts a
// thread that ends the program 5 s later, in case the start-up never polls its quit switch.
#pragma once

#include <chrono>
#include <string_view>

namespace zelk::files {

inline constexpr std::string_view watch_end_text =
    "the window was closed and the game had not left 5 s later";

// Starts the watch once per process (later calls, and calls after the game proper has started,
// do nothing). Called from the game thread, any number of times.
void start_window_closed_watch();

namespace detail {
// The watch's wait and its end (tests shorten the one and catch the other).
void set_watch_wait(std::chrono::milliseconds wait);
void set_watch_end(void (*end)(std::string_view text, int code));
}  // namespace detail

}  // namespace zelk::files
