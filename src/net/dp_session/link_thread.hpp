// The session layer's own threads (link writers and readers, the host's serving and keep-alive
// threads): detached, with the platform's stack, and nothing leaves their entry: a fault there
// ends the program the way a worker's does.
#pragma once

#include <functional>
#include <string_view>

namespace zelk::net::dp_session {

// Gives false when the thread cannot be started (the body is then dropped unrun).
bool start_link_thread(std::string_view name, std::function<void()> body);

}  // namespace zelk::net::dp_session
