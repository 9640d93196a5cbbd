// The host's keep-alive: every ping interval each machine is sent the session clock, and each
// answer gives that machine's return time, smoothed into the latency table that every machine is
// sent. A machine keeps at most eight pings unanswered; an older one is forgotten.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace zelk::net::dp_session {

class DpSession;
struct StopSignal;

// The keep-alive thread's body: a round of pings each interval until the stop flag is set or
// the session has gone.
void keep_alive(std::weak_ptr<DpSession> session, std::shared_ptr<StopSignal> stop,
                std::chrono::milliseconds interval);
// Starts it on its own thread; false when the thread cannot start.
bool start_keep_alive(const std::shared_ptr<DpSession>& session);

// One round: the ping frame with the session clock to every machine of the peer table.
void ping_machines(DpSession& session);

// The machine's answer to the ping of the value; an answer to no ping it holds is ignored.
void take_pong(DpSession& session, std::uint32_t peer, std::uint32_t value);

}  // namespace zelk::net::dp_session
