// The program's shut-down closes an open network session through the net store.
#include <gtest/gtest.h>

#include <memory>

#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/store.hpp"
#include "owners/owners.hpp"
#include "system/main_loop.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::system {
namespace {

TEST(NetworkShutDown, AnOpenSessionIsClosedAndTakenOutOfTheStore) {
    // The log has to be in place and its level set before the shut-down, whose lines are read at
    // the end.
    test::GameLog log;
    logfile::set_log_level(2);
    static Owners& owners = build_owners();
    // The test holds its own pointers to the layer and the session, so both can still be looked at
    // after the store has let go of them.
    auto layer = std::make_shared<net::SessionLayer>();
    const auto session = std::make_shared<net::dp_session::DpSession>();
    layer->put_session(session);
    *owners.network->session.lock() = layer;
    owners.network->session_opened.store(1);
    owners.network->race_networked.store(1);

    shut_down(owners);
    EXPECT_TRUE(session->stop_signal()->is_stopped());
    EXPECT_EQ(*owners.network->session.lock(), nullptr);
    EXPECT_EQ(layer->session(), nullptr);
    EXPECT_EQ(owners.network->race_networked.load(), 0);
    const std::string text = log.text();
    // The two lines must follow each other directly and in this order: the connection goes first,
    // then dplay.
    EXPECT_NE(text.find("NET: Destroy connection\r\nNET: Destroy dplay\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zelk::system
