// The main-thread cell: the identity of the thread the run entry records as the program's main
// thread, set once and never changed.
#pragma once

#include <optional>
#include <thread>

namespace zelk::session {

// Records the calling thread; a later call changes nothing. Gives whether this call set it.
bool set_main_thread();
// The recorded thread, or none before the run entry records it.
std::optional<std::thread::id> main_thread();

}  // namespace zelk::session
