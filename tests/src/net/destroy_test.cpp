/*
 * Runs destroy_dplay on stores in several states and checks what is given back and in which order.
 * The session is closed first, then the store's memory counters are settled against the program's
 * own count, and last the connection table and the two counts are dropped. A block still held
 * stops it between the first and second of these steps. OpenNetwork builds the full state and
 * keeps its own owners of the session and the table, so both can be examined after the store lets
 * go.
 */
#include "net/destroy.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::net {
namespace {

// A store in the middle of a session: the layer with its open session (whose end action counts
// its runs), the race networked, bytes counted and a connection table held.
struct OpenNetwork {
    std::unique_ptr<NetStore> store = std::make_unique<NetStore>();
    std::shared_ptr<dp_session::DpSession> session = std::make_shared<dp_session::DpSession>();
    int ends = 0;
    // The connection list's table is not built here: any owner the store is seen to release.
    std::shared_ptr<int> table_owner = std::make_shared<int>(0);

    explicit OpenNetwork(std::int32_t blocks, std::int32_t bytes) {
        auto layer = std::make_shared<SessionLayer>();
        layer->set_connection(connection::TcpIp{{'h', 'o', 's', 't'}, 47624});
        // The action holds a pointer to this object, so the fixture must stay where it was built
        // while the session can still end.
        session->set_end_action([this] { ++ends; });
        layer->put_session(session);
        *store->session.lock() = layer;
        store->session_opened.store(1);
        store->race_networked.store(1);
        // The block count sits in bytes 0 to 3 and the byte count in bytes 4 to 7; the other eight
        // stay zero.
        std::array<std::uint8_t, 16> counters{};
        std::memcpy(counters.data(), &blocks, 4);
        std::memcpy(counters.data() + 4, &bytes, 4);
        place::write_guarded_16(store->memory_counters, counters);
        (void)store::with_connection_table(*store, [&](std::shared_ptr<ConnectionTable>& table) {
            table = std::shared_ptr<ConnectionTable>(table_owner, reinterpret_cast<ConnectionTable*>(table_owner.get()));
        });
        store->connection_count = 3;
        store->sessions_found = 2;
    }
    // Only compared with null: the pointer really leads to an int, so nothing may be read through
    // it as a table.
    bool table_held() {
        return *store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>& table) { return table != nullptr; });
    }
};

TEST(DestroyDplay, AnOpenSessionIsClosedOnceAndTheNetworkGivenBack) {
    test::GameLog log;
    logfile::set_log_level(2);
    // The 100 bytes the store will give back are first counted in, so the shut-down takes away
    // something that was added.
    memory::count_in(100);
    const std::uint32_t counted = memory::counters().current;
    OpenNetwork network(0, 100);

    ASSERT_TRUE(destroy_dplay(*network.store).ok());
    EXPECT_EQ(*network.store->session.lock(), nullptr);
    // The fixture's own pointer keeps the session readable after the layer has gone.
    EXPECT_TRUE(network.session->stop_signal()->is_stopped());
    EXPECT_EQ(network.ends, 1);
    EXPECT_EQ(network.store->race_networked.load(), 0);
    EXPECT_EQ(network.store->session_opened.load(), 0);
    EXPECT_EQ(place::read_guarded_16(network.store->memory_counters), (std::array<std::uint8_t, 16>{}));
    EXPECT_EQ(memory::counters().current, counted - 100);
    EXPECT_FALSE(network.table_held());
    // One owner left means the store really released its share of the table.
    EXPECT_EQ(network.table_owner.use_count(), 1);
    EXPECT_EQ(network.store->connection_count, 0u);
    EXPECT_EQ(network.store->sessions_found, 0u);
    EXPECT_EQ(log.text(), "NET: Destroy connection\r\nNET: Destroy dplay\r\n");

    // Nothing is left to close a second time.
    ASSERT_TRUE(destroy_dplay(*network.store).ok());
    EXPECT_EQ(network.ends, 1);
    EXPECT_EQ(log.text(), "NET: Destroy connection\r\nNET: Destroy dplay\r\n");
}

TEST(DestroyDplay, ALayerWhoseSessionWasNeverMarkedOpenIsStillClosedWithIt) {
    OpenNetwork network(0, 0);
    // The flag says no session is open while the layer still holds one; closing has to go by the
    // layer.
    network.store->session_opened.store(0);
    ASSERT_TRUE(destroy_dplay(*network.store).ok());
    EXPECT_EQ(network.ends, 1);
    EXPECT_EQ(*network.store->session.lock(), nullptr);
}

TEST(DestroyDplay, ABlockStillHeldStopsTheShutDownBeforeTheCountersAndTable) {
    OpenNetwork network(1, 100);
    // Both counts are noted beforehand, because the refusal must leave the store's counters and
    // the program's total exactly as they were.
    const auto counters = place::read_guarded_16(network.store->memory_counters);
    const std::uint32_t counted = memory::counters().current;

    const Status closed = destroy_dplay(*network.store);
    ASSERT_FALSE(closed.ok());
    EXPECT_EQ(closed.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(closed.error().text, "a memory list holding a block");
    EXPECT_EQ(network.ends, 1);  // the session went first
    EXPECT_EQ(place::read_guarded_16(network.store->memory_counters), counters);
    EXPECT_EQ(memory::counters().current, counted);
    EXPECT_TRUE(network.table_held());
    // These are the values the fixture's constructor set, so neither count was touched.
    EXPECT_EQ(network.store->connection_count, 3u);
    EXPECT_EQ(network.store->sessions_found, 2u);
}

TEST(DestroyDplay, AStoreWithoutASessionLayerWritesNothing) {
    test::GameLog log;
    // The level is the one at which the shut-down lines appear above, so an empty log shows that
    // nothing was closed.
    logfile::set_log_level(2);
    auto store = std::make_unique<NetStore>();
    ASSERT_TRUE(destroy_dplay(*store).ok());
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace zelk::net
