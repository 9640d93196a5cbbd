// The window-closed watch: until the game proper has started, and again while the installer's
// pages run, closing the window also starts a thread that ends the program 5 s later, in case
// the loop that runs then never polls its quit switch (a long copy, for one).
#pragma once

#include <chrono>
#include <string_view>

namespace zelk::files {

inline constexpr std::string_view watch_end_text =
    "the window was closed and the game had not left 5 s later";

// Starts the watch once per process (later calls, and calls after the game proper has started
// while no installer pages run, do nothing). Called from the game thread, any number of times.
void start_window_closed_watch();

// The installer's pages run (set by the main loop's installer road before the pages): a close
// starts the watch even though the game proper has started.
void note_installer_pages_run();

namespace detail {
// The watch's wait and its end (tests shorten the one and catch the other).
void set_watch_wait(std::chrono::milliseconds wait);
void set_watch_end(void (*end)(std::string_view text, int code));
}  // namespace detail

}  // namespace zelk::files
