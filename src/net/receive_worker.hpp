// The net receive worker's body: it sleeps on the net store's receive signal and, each time the
// session layer sets it, takes every message queued for this machine and acts on it. Race messages
// go to the senders' inboxes, chat lines to the chat queue, progress to the progress lists; the
// host's start and check requests are answered; the session's notices update the store and the
// race's flags. It also runs, for the game thread, a session call handed over to it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

// What the worker reads of the system record: the game clock and the quit flag.
struct ReceiveWorkerSystem {
    std::function<std::uint32_t()> milliseconds;
    const std::atomic<std::uint32_t>* quit = nullptr;
};

// The worker's whole life; only one runs at a time (a second one ends at once). An error (closing
// a lost session failed) ends the program.
Status take_messages(NetStore& store, const ReceiveWorkerSystem& system);

// One pass over what waits in the session's receive queue, as a signalled turn runs it.
Status drain_messages(NetStore& store, const ReceiveWorkerSystem& system);

// A session call the game thread hands to the worker (when the connection is not TCP/IP): it
// runs with the store and the game's table of network log texts and gives a status and a detail.
using SessionCall = std::function<std::array<std::uint32_t, 2>(NetStore&, std::span<const std::uint8_t>)>;
void hand_over_call(SessionCall call);

}  // namespace zelk::net
