// One machine of a network race on loopback, as the tests and benchmarks of the race's messages
// set it up: its net store over a joined (or the hosted) session, its player entered, and a
// receive worker's turns on a thread of its own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/dp_session/close.hpp"
#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/message.hpp"
#include "net/receive_worker.hpp"
#include "net/store.hpp"
#include "session_rig.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net::machine_rig {

using dp_session::rig::give_up_after;

// The round token every machine of the rig agrees on.
inline constexpr std::uint8_t agreed_token = 7;

// One machine of a network race with its player entered in the session and its store over it.
struct NetMachine {
    ~NetMachine() {
        quit.store(1);
        signal->set();
        if (worker.joinable()) worker.join();
        if (auto layer = store.session.read()) dp_session::close_slot(*layer);
    }
    void enter(std::shared_ptr<dp_session::DpSession> joined, std::string name, std::uint8_t flags) {
        session = std::move(joined);
        auto layer = std::make_shared<SessionLayer>();
        (void)layer->put_session(session);
        store.session.write(layer);
        store.receive_signal.write(signal);
        const dp_session::SessionResult created = dp_session::request(*session, dp_session::ask::CreatePlayer{name, {}});
        ASSERT_TRUE(created.ok());
        store.own_player_id = created.value();
        session->set_local_player(created.value(), signal);
        PlayerRecord own{};
        own[0] = flags;
        store.own_record.write(own);
        store.sync_token = agreed_token;
        store.race_networked.store(1);
    }
    // The worker's turns (the process runs one worker, so each machine's turns run on a thread
    // of the test's): woken by the machine's signal, each drains what waits.
    void start_worker() {
        worker = std::thread([this] {
            const ReceiveWorkerSystem system{[] { return 0u; }, &quit};
            while (quit.load() == 0) {
                timespec deadline{};
                clock_gettime(CLOCK_MONOTONIC, &deadline);
                (void)signal->wait_until(deadline.tv_sec + 1, static_cast<std::uint32_t>(deadline.tv_nsec));
                EXPECT_TRUE(drain_messages(store, system).ok());
            }
        });
    }
    std::size_t players_seen() {
        std::lock_guard hold(session->state_lock);
        return session->state().players.size();
    }
    bool has_chat_line() { return !store.chat_queue.lock()->empty(); }
    // What arrived for the machine that no worker reads: the requests, up to the end line.
    std::vector<message::NumberedSignal> requests_until_the_end_line() {
        std::vector<message::NumberedSignal> requests;
        const auto bound = std::chrono::steady_clock::now() + give_up_after;
        while (std::chrono::steady_clock::now() < bound) {
            std::optional<dp_session::ReceivedMessage> taken;
            {
                std::lock_guard hold(session->state_lock);
                taken = dp_session::take_received(session->state());
            }
            if (!taken) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (taken->sender == 0) continue;  // the session's own notices
            const NetMessage decoded = classify_message(taken->bytes);
            if (std::holds_alternative<message::HostLine>(decoded)) return requests;
            if (const auto* request = std::get_if<message::NumberedSignal>(&decoded)) requests.push_back(*request);
        }
        ADD_FAILURE() << "the end line never came";
        return requests;
    }

    NetStore store;
    std::shared_ptr<dp_session::DpSession> session;
    std::shared_ptr<sync::Signal> signal = std::make_shared<sync::Signal>(true);
    std::atomic<std::uint32_t> quit{0};
    std::thread worker;
};

}  // namespace zelk::net::machine_rig
