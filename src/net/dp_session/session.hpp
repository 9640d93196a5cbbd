// The open session on the host or a joined machine, shared among the game thread and the
// session's own threads. Closing it sets its stop signal once, which every thread that watches
// the session sees, and runs what must end with it (a Steam lobby's guard, say).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace zelk::net::dp_session {

// Set once by the session's close; the threads that serve the session wait on it.
struct StopSignal {
    std::mutex lock;
    bool stopped = false;
    std::condition_variable changed;

    // Sets the flag and wakes every waiter.
    void stop();
    bool is_stopped();
};

class DpSession {
  public:
    DpSession() = default;
    DpSession(const DpSession&) = delete;
    DpSession& operator=(const DpSession&) = delete;

    const std::shared_ptr<StopSignal>& stop_signal() const { return stop_; }
    // What must be ended with the session; it replaces one set before.
    void set_end_action(std::function<void()> action);
    // The end action, taken out of its slot (empty when none is set or it was taken).
    std::function<void()> take_end_action();

  private:
    std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
    std::mutex guard_lock_;
    std::function<void()> end_action_;
};

// Closes the session, the same on the host and a joiner: the stop signal is set and the end
// action runs, once, whichever thread closes it first.
void close(DpSession& session);

}  // namespace zelk::net::dp_session
