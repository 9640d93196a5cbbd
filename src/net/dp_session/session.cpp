#include "net/dp_session/session.hpp"

#include <utility>

namespace zelk::net::dp_session {

void StopSignal::stop() {
    {
        std::lock_guard hold(lock);
        stopped = true;
    }
    changed.notify_all();
}

bool StopSignal::is_stopped() {
    std::lock_guard hold(lock);
    return stopped;
}

void DpSession::set_end_action(std::function<void()> action) {
    std::lock_guard hold(guard_lock_);
    end_action_ = std::move(action);
}

std::function<void()> DpSession::take_end_action() {
    std::lock_guard hold(guard_lock_);
    return std::exchange(end_action_, nullptr);
}

void close(DpSession& session) {
    session.stop_signal()->stop();
    // Run outside the guard's lock: ending a lobby may wait on the binding's own threads.
    if (auto end = session.take_end_action()) end();
}

}  // namespace zelk::net::dp_session
