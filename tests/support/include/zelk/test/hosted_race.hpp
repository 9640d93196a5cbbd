// A network race as the net store holds it, on a session this machine hosts: the store's players
// are players of the session, the store's own player among them. What the own player sends to the
// race (to everyone) is queued here for the others, so a test reads it back with sent_to; the
// session needs no link and runs no thread. For the code of the program (links zelk_decomp_lib).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/store.hpp"

namespace zelk::test {

class HostedRace {
  public:
    // `players` human players in slots 0.., this machine's in slot `own`, named "P1", "P2", ...
    HostedRace(net::NetStore& store, std::uint32_t players, std::uint32_t own = 0) {
        for (std::uint32_t i = 0; i < players; ++i) {
            const std::string name = "P" + std::to_string(i + 1);
            const auto made = net::dp_session::handle_request(*session_, net::dp_session::ask::CreatePlayer{name, {}}, 1);
            EXPECT_TRUE(made.ok());
            ids.push_back(made.value());
            store.players[i].id = made.value();
            auto cell = store.players[i].name.lock();
            cell->fill(0);
            std::copy(name.begin(), name.end(), cell->begin());
        }
        (void)drop_queued();  // the notices of the players made
        auto layer = std::make_shared<net::SessionLayer>();
        (void)layer->put_session(session_);
        store.session.write(layer);
        store.own_player_id = ids.at(own);
        net::store::set_own_slot(store, own);
        net::store::set_human_players(store, players);
        store.race_networked.store(1);
    }

    // The messages queued so far for the player of the slot; the queue is emptied (what was
    // queued for the others goes too).
    std::vector<net::Bytes> sent_to(std::uint32_t slot) {
        std::vector<net::Bytes> taken;
        for (auto& message : drop_queued())
            if (message.receiver == ids.at(slot)) taken.push_back(std::move(message.bytes));
        return taken;
    }

    net::dp_session::DpSession& session() { return *session_; }

    std::vector<std::uint32_t> ids;

    // Everything queued so far, taken out of the queue.
    std::vector<net::dp_session::ReceivedMessage> drop_queued() {
        std::vector<net::dp_session::ReceivedMessage> all;
        std::lock_guard hold(session_->state_lock);
        while (auto message = net::dp_session::take_received(session_->state())) all.push_back(std::move(*message));
        return all;
    }

    std::shared_ptr<net::dp_session::DpSession> session_ = net::dp_session::DpSession::make({});
};

}  // namespace zelk::test
