/*
 * Fills a store's table of connection kinds and checks what reading it back gives. Kinds go in
 * through connection_found, which also makes a session layer, or through record_connections alone.
 * find_connection then turns a provider id into an index, and connection_record copies the record
 * at an index into the store's chosen name and id. These steps share one NetStore, whose table is
 * reached under a guard, so the table has to be recorded before an index means anything.
 */
#include "net/connection_list.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "net/dp_session/session_layer.hpp"
#include "net/store.hpp"
#include "zelk/core/net/address.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::net {
namespace {

// The string ends at the first NUL in the record. The table must exist, since the pointer is
// followed without a check.
std::string record_name(NetStore& store, std::uint32_t index) {
    return *store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& table) {
        return std::string(reinterpret_cast<const char*>(table->connections[index].name.data()));
    });
}

// Hands back a second owner, so a table outlives its replacement in the store and can still be
// looked at.
std::shared_ptr<ConnectionTable> table_of(NetStore& store) {
    return *store::with_connection_table(store, [](std::shared_ptr<ConnectionTable>& table) { return table; });
}

TEST(ConnectionList, AKindsAddressIsOneServiceProviderChunkLedByItsSize) {
    const ConnectionKind kind = make_connection_kind(steam_connection_name, steam_provider);
    EXPECT_EQ(kind.name, steam_connection_name);
    EXPECT_EQ(kind.provider, steam_provider);
    // The 60 bytes are a 20-byte chunk header with 4 bytes of size, then another 20-byte header
    // with the 16 bytes of the provider id.
    ASSERT_EQ(kind.address.size(), 24u + 20u + 16u);
    const auto chunks = address::parse_address(kind.address, kind.address.size());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].data_type, address::total_size_type);
    std::uint32_t total = 0;
    ASSERT_EQ(chunks[0].data.size(), 4u);
    std::memcpy(&total, chunks[0].data.data(), 4);
    EXPECT_EQ(total, kind.address.size());
    EXPECT_EQ(chunks[1].data_type, address::service_provider_type);
    EXPECT_EQ(chunks[1].data, std::vector<std::uint8_t>(steam_provider.begin(), steam_provider.end()));
}

TEST(ConnectionList, WithoutSteamOnlyTcpIpIsRecordedAndASecondCallStartsAfresh) {
    setenv("ZELK_STEAM_OFF", "1", 1);  // this program never loads a Steam library
    test::GameLog log;
    logfile::set_log_level(2);
    NetStore store;
    ASSERT_TRUE(*connection_found(store));
    EXPECT_EQ(store.connection_count, 1u);
    EXPECT_EQ(record_name(store, 0), tcp_ip_connection_name);
    EXPECT_EQ(*find_connection(store, tcp_ip_provider), std::optional<std::uint32_t>(0));
    EXPECT_EQ(*find_connection(store, steam_provider), std::nullopt);
    EXPECT_EQ(log.text(), "NET: Find connections\r\nNET: Create dplay\r\nNET: Found " + std::string(tcp_ip_connection_name) + "\r\n");

    // Keeping the old table and layer alive matters below: a freed one could give its address to
    // the new one, and the comparisons would mean nothing.
    const auto first_table = table_of(store);
    const auto first_layer = *store.session.lock();
    ASSERT_NE(first_layer, nullptr);
    // Sessions written by a search, then a new list: everything is made again, zeroed.
    first_table->sessions[3][0] = 'x';
    store.sessions_found = 4;
    ASSERT_TRUE(*connection_found(store));
    const auto second_table = table_of(store);
    EXPECT_NE(second_table, first_table);
    EXPECT_NE(*store.session.lock(), first_layer);
    EXPECT_EQ(store.sessions_found, 0u);
    EXPECT_EQ(record_name(store, 0), tcp_ip_connection_name);
    for (const SessionRow& row : second_table->sessions) EXPECT_EQ(row, SessionRow{});
    EXPECT_TRUE(second_table->address.empty());
}

TEST(ConnectionList, WithTheWorkerEndedNothingIsMade) {
    test::GameLog log;
    NetStore store;
    logfile::set_log_level(2);
    // The first log line is still written, but the call stops before a layer or a table is made.
    store.worker_ended = 1;
    EXPECT_FALSE(*connection_found(store));
    EXPECT_EQ(log.text(), "NET: Find connections\r\n");
    EXPECT_EQ(*store.session.lock(), nullptr);
    EXPECT_EQ(table_of(store), nullptr);
    EXPECT_EQ(store.connection_count, 0u);
}

TEST(ConnectionList, TheChosenRecordIsCopiedAndAnIndexPastTheCountLeavesItAsItWas) {
    test::GameLog log;
    NetStore store;
    ASSERT_TRUE(*record_connections(store, offered_kinds(true)));
    ASSERT_EQ(store.connection_count, 2u);
    EXPECT_EQ(*find_connection(store, steam_provider), std::optional<std::uint32_t>(1));

    ASSERT_TRUE(connection_record(store, 1).ok());
    EXPECT_EQ(*store::chosen_connection_name(store).read_text(), steam_connection_name);
    EXPECT_EQ(std::memcmp(store::chosen_connection_id(store).read()->data(), steam_provider.data(), 16), 0);

    // The count is 2, so index 2 is the first past the end. The choice made from index 1 has to
    // survive it.
    const Status past = connection_record(store, 2);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().code, connection_past_count);
    EXPECT_EQ(*store::chosen_connection_name(store).read_text(), steam_connection_name);
    EXPECT_EQ(std::memcmp(store::chosen_connection_id(store).read()->data(), steam_provider.data(), 16), 0);
}

TEST(ConnectionList, RecordingRefusals) {
    test::GameLog log;
    NetStore store;
    // A table that is gone is told by its code; a re-entry by the thread that holds it is refused.
    store.connection_count = 1;
    // With the count at 1, index 0 is in range, so the refusal comes from the missing table and
    // not from the index.
    const Status absent = connection_record(store, 0);
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().code, connection_table_absent);

    ASSERT_TRUE(*record_connections(store, offered_kinds(false)));
    const auto inner = store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>&) {
        return find_connection(store, tcp_ip_provider);
    });
    // Two results are nested: the outer one is the access to the table, the inner one is the
    // refused search.
    ASSERT_TRUE(inner.ok());
    ASSERT_FALSE(inner->ok());
    EXPECT_EQ(inner->error().text, table_reached_again);

    // A kind's name is cleaned of control bytes and cut to its record with the NUL.
    ConnectionKind odd = make_connection_kind(std::string("Lo\x01op") + std::string(80, 'n'), tcp_ip_provider);
    ASSERT_TRUE(*record_connections(store, std::span(&odd, 1)));
    const std::string name = record_name(store, 0);
    // The name has 85 bytes. Cutting to 63 first and then dropping the control byte leaves 62;
    // cleaning first would leave 63.
    EXPECT_EQ(name.size(), 62u);  // cut to 63 bytes, then the control byte removed
    EXPECT_EQ(name.substr(0, 4), "Loop");
}

TEST(ConnectionList, PastTheTableTheRemainingKindsAreNotRecorded) {
    test::GameLog log;
    NetStore store;
    // Three kinds more than there are slots: the call still succeeds and the count stops at the
    // slots.
    const std::vector<ConnectionKind> many(connection_slots + 3, make_connection_kind("k", tcp_ip_provider));
    ASSERT_TRUE(*record_connections(store, many));
    EXPECT_EQ(store.connection_count, connection_slots);
}

}  // namespace
}  // namespace zelk::net
