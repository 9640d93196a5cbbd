// The player inboxes, the progress lists and sending, and the computer cars' places.
#include <gtest/gtest.h>

#include "net/inboxes.hpp"
#include "net/progress.hpp"
#include "net/store.hpp"
#include "zelk/core/net/bots.hpp"
#include "zelk/test/hosted_race.hpp"

namespace zelk::net {
namespace {

// Checks how numbered messages wait in an inbox until they are taken, how a loading percentage is
// sent and listed, and where computer cars are placed around human ones. Each inbox record is one
// fixed-size slot, read here as raw bytes: key, length, then message. The key is the sequence byte
// doubled within eight bits, so 0x83 becomes 6, and the tests read the keys back to see the order.
// The list behind load_progress_list is shared between calls, so it is cleared before use.
std::vector<std::uint8_t> keys_of(const PlayerInbox& inbox) {
    std::vector<std::uint8_t> keys;
    for (std::size_t i = 0; i < inbox.count; ++i) keys.push_back(inbox.slots[i * inbox_slot_bytes]);
    return keys;
}

// Fills the message with its own sequence byte and stores it at time 7, so both can be recognised
// in the inbox afterwards.
Status store_one(PlayerInbox& inbox, std::uint8_t sequence, std::size_t length = 4) {
    return inbox::store_received(inbox, sequence, 7, Bytes(length, sequence));
}

TEST(PlayerInbox, KeysKeepSerialOrder) {
    PlayerInbox inbox;
    for (const std::uint8_t sequence : {0x83, 0x81, 0x82}) ASSERT_TRUE(store_one(inbox, sequence).ok());
    EXPECT_EQ(keys_of(inbox), (std::vector<std::uint8_t>{2, 4, 6}));
    EXPECT_EQ(inbox.slots[1], 4);                  // the length
    EXPECT_EQ(inbox.slots[2], 0x81);               // the message
    EXPECT_EQ(inbox.slots[inbox_slot_bytes - 1], 0);
    EXPECT_EQ(inbox.last_time, 7);

    const TakenInbox taken = inbox::take(inbox);
    EXPECT_EQ(taken.count, 3u);
    EXPECT_EQ(taken.bytes.size(), 3 * inbox_slot_bytes);
    EXPECT_EQ(inbox.count, 0u);
    EXPECT_EQ(inbox.last_taken_key, 6);
    ASSERT_TRUE(store_one(inbox, 0x82).ok());  // older than what was taken: dropped
    EXPECT_EQ(inbox.count, 0u);
    // 0x83 gives key 6, equal to last_taken_key: an older key is dropped, an equal one is stored.
    ASSERT_TRUE(store_one(inbox, 0x83).ok());
    EXPECT_EQ(keys_of(inbox), (std::vector<std::uint8_t>{6}));

    // 0xFF then 0x80: key 0x00 comes after 0xFE.
    PlayerInbox wrapping;
    // Counted on from 0xF0 in eight bits, key 0x00 is 16 steps ahead, so it is newer and not
    // dropped.
    wrapping.last_taken_key = wrapping.newest_key = 0xF0;
    ASSERT_TRUE(store_one(wrapping, 0x80).ok());
    ASSERT_TRUE(store_one(wrapping, 0xFF).ok());
    EXPECT_EQ(keys_of(wrapping), (std::vector<std::uint8_t>{0xFE, 0x00}));
    // Storing 0xFE afterwards does not move newest_key back.
    EXPECT_EQ(wrapping.newest_key, 0x00);
}

TEST(PlayerInbox, AFullInboxDropsItsOldestAndLengthsAreChecked) {
    PlayerInbox inbox;
    ASSERT_TRUE(store_one(inbox, 0x81).ok());
    // Equal keys are not merged: 63 copies of key 6 take a slot each and, with key 2, make 64.
    for (int i = 0; i < 63; ++i) ASSERT_TRUE(store_one(inbox, 0x83).ok());
    // The oldest goes; the new one, older than the other 63, is placed first.
    ASSERT_TRUE(store_one(inbox, 0x82).ok());
    ASSERT_EQ(inbox.count, 64u);
    const auto keys = keys_of(inbox);
    EXPECT_EQ((std::vector<std::uint8_t>(keys.begin(), keys.begin() + 3)), (std::vector<std::uint8_t>{4, 6, 6}));
    EXPECT_EQ(keys.back(), 6);

    PlayerInbox fresh;
    EXPECT_TRUE(store_one(fresh, 0x81, 254).ok());
    const Status refused = store_one(fresh, 0x82, 255);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "store_received: a message longer than 0xFE bytes");
    EXPECT_EQ(fresh.count, 1u);
    // A count of 64 is a full inbox and still accepts a message; 65 is refused.
    fresh.count = 65;
    EXPECT_EQ(store_one(fresh, 0x83).error().text, "store_received: more than 0x40 records");
}

TEST(PlayerInbox, TakingFollowsThePlayerCounts) {
    NetStore store;
    struct Case {
        std::uint32_t humans, computers;
        std::size_t entries;
    };
    // Humans and computer cars both count, 3 + 2 = 5, and with no players at all there is still
    // one entry.
    for (const Case c : {Case{3, 2, 5}, Case{0, 0, 1}, Case{8, 0, 8}}) {
        store::set_human_players(store, c.humans);
        store::set_computer_cars(store, c.computers);
        auto taken = with_inboxes(store, [&](Inboxes& inboxes) { return take_inbox(store, inboxes); });
        ASSERT_TRUE(taken.ok());
        EXPECT_EQ(taken->size(), c.entries);
    }
    store::set_human_players(store, 5);
    store::set_computer_cars(store, 4);
    with_inboxes(store, [&](Inboxes& inboxes) { ASSERT_TRUE(store_one(inboxes[0], 0x81).ok()); });
    auto refused = with_inboxes(store, [&](Inboxes& inboxes) { return take_inbox(store, inboxes); });
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than the blocks' 8 players");
    // The refused take, for 5 + 4 = 9 players, left the stored record in its inbox.
    EXPECT_EQ(with_inboxes(store, [](Inboxes& inboxes) { return inboxes[0].count; }), 1u);
}

TEST(LoadProgress, SentWhenItChanges) {
    NetStore store;
    test::HostedRace race{store, 2};
    load_progress_list().clear();
    LoadProgressRecord record;
    record.store = &store;
    std::vector<Bytes> sent;
    // The first 0 must go out too, repeats must not, and 150 is cut to 100.
    for (const std::uint32_t percent : {0u, 0u, 150u, 150u, 40u}) {
        record.current = percent;
        send_load_progress(record);
        for (Bytes& bytes : race.sent_to(1)) sent.push_back(std::move(bytes));
    }
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x60, 0}, {0x60, 100}, {0x60, 40}}));
    EXPECT_EQ(load_progress_list().entries(), (std::vector<ProgressEntry>{{race.ids[0], 40}}));

    // One human player: nothing is sent or noted.
    load_progress_list().clear();
    store::set_human_players(store, 1);
    LoadProgressRecord alone;
    alone.store = &store;
    alone.current = 30;
    send_load_progress(alone);
    EXPECT_TRUE(race.sent_to(1).empty());
    EXPECT_TRUE(load_progress_list().entries().empty());
    // The skipped call did not record 30 as sent.
    EXPECT_EQ(alone.sent, 1u);
}

TEST(ProgressList, OneEntryEachInOrderOfArrival) {
    ProgressList list;
    list.note(9, 30);
    list.note(4, 250);
    // The second note for 9 replaces its value but keeps its place ahead of 4.
    list.note(9, 60);
    EXPECT_EQ(list.entries(), (std::vector<ProgressEntry>{{9, 60}, {4, 100}}));
}

TEST(ComputerCars, GroupPositions) {
    const std::vector<std::uint32_t> humans{200, 10, 60, 30};
    // The places fit 10 + 50, 60 + 50 and 200 + 50, though the humans come unsorted. Two cars may
    // share a place, as at 110.
    EXPECT_EQ(bots::group_positions(humans, 4, 1000, 10), (std::vector<std::uint32_t>{60, 110, 250, 110}));
    // No human places: every car round 0, ahead on every round.
    EXPECT_EQ(bots::group_positions({}, 3, 1000, 0), (std::vector<std::uint32_t>{332, 664, 996}));
    // Room behind a group: the odd rounds go behind it.
    EXPECT_EQ(bots::group_positions(std::vector<std::uint32_t>{500}, 3, 1000, 10), (std::vector<std::uint32_t>{550, 450, 600}));
    // A place ahead never passes a - 2.
    for (const std::uint32_t place : bots::group_positions(std::vector<std::uint32_t>{990}, 6, 1000, 1)) EXPECT_LE(place, 998u);
    // Here a - 2 would fall below zero and wrap in unsigned arithmetic; the place must be 0.
    EXPECT_EQ(bots::group_positions(std::vector<std::uint32_t>{5}, 1, 1, 1), (std::vector<std::uint32_t>{0}));
}

}  // namespace
}  // namespace zelk::net
