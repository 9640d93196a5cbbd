// The lobby's player table refreshed from a session of this process: which players it lists and
// in what order, the records it takes and repairs, the names, the own slot, and the readers over it.
#include "net/lobby/players_found.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/owner.hpp"
#include "net/store.hpp"
#include "net_machine.hpp"
#include "session_rig.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::net {
namespace {

// The last digit leaves room for ids on both sides, so the tests can place the own player in the
// middle of the sorted table.
constexpr std::uint32_t found_own_player = 0x100005;

// A hosted session whose players the test sets, held by a store whose own player is found_own_player.
struct PlayersRig {
    // The repair line is logged once a run, so it is forgotten here to let each test see it
    // afresh. The own player is in the session from the start, which is why a table filled by a
    // refresh counts one player before any add.
    PlayersRig() {
        testing::forget_record_repair_line();
        dp_session::SessionSetup setup;
        setup.players[found_own_player] = {"Own", {}, dp_session::host_peer_id};
        session = dp_session::DpSession::make(std::move(setup));
        auto layer = std::make_shared<SessionLayer>();
        (void)layer->put_session(session);
        store.session.write(layer);
        store.own_player_id = found_own_player;
    }
    // Closes the session through the layer the store holds; a store without a layer has nothing to
    // close.
    ~PlayersRig() {
        if (auto layer = store.session.read()) dp_session::close_slot(*layer);
    }
    // Puts the player straight into the session's state under its lock, as if it had joined from
    // peer 2. An id already present is overwritten, name and data both. The table does not change
    // until the next found().
    void add(std::uint32_t id, std::string name, Bytes data = {}) {
        std::lock_guard hold(session->state_lock);
        session->state().players[id] = {std::move(name), std::move(data), 2};
    }
    void remove(std::uint32_t id) {
        std::lock_guard hold(session->state_lock);
        session->state().players.erase(id);
    }
    // Returns a copy, so the bytes stay valid after the lock is released. The id must be in the
    // session: at() throws for one that is not.
    Bytes data_of(std::uint32_t id) {
        std::lock_guard hold(session->state_lock);
        return session->state().players.at(id).data;
    }
    std::string name(std::size_t slot) {
        const Bytes bytes = copy_locked_name(store.players[slot].name);
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<std::uint32_t> ids() {
        std::vector<std::uint32_t> ids;
        for (const PlayerSlot& slot : store.players) ids.push_back(slot.id);
        return ids;
    }
    // A failed ASSERT returns from this method alone; the calling test records the failure and
    // carries on.
    void found() { ASSERT_TRUE(player_found(store).ok()); }

    NetStore store;
    std::shared_ptr<dp_session::DpSession> session;
};

// Byte 0 holds the flags and byte 5 the options; the other bytes are zero, which names the first
// car and the first flag.
PlayerRecord record_of(std::uint8_t flags, std::uint8_t options = 0) {
    PlayerRecord record{};
    record[0] = flags;
    record[5] = options;
    return record;
}

TEST(PlayersFound, NinePlayersListTheEightLowestIdsInOrder) {
    PlayersRig rig;
    // These eight and the own player make nine, one more than the table holds. They are added out
    // of order so that the sorting shows, and 0x100009, the highest id, is the one left out.
    for (std::uint32_t id : {0x100009u, 0x100001u, 0x100008u, 0x100002u, 0x100003u, 0x100004u, 0x100007u, 0x100006u})
        rig.add(id, "P" + std::to_string(id & 0xF));
    rig.found();
    EXPECT_EQ(store::human_players(rig.store), 8u);
    EXPECT_EQ(rig.ids(), (std::vector<std::uint32_t>{0x100001, 0x100002, 0x100003, 0x100004, 0x100005, 0x100006,
                                                     0x100007, 0x100008}));
    EXPECT_EQ(rig.name(0), "P1");
    EXPECT_EQ(rig.name(4), "Own");
    // Four ids are lower than 0x100005, so the own player lands in slot 4.
    EXPECT_EQ(store::own_slot(rig.store), 4u);
}

TEST(PlayersFound, PlayersThatLeftLeaveTheirSlotsBehindAboveTheCount) {
    PlayersRig rig;
    rig.add(0x100006, "Gone", Bytes{0x01, 7});
    rig.found();
    ASSERT_EQ(store::human_players(rig.store), 2u);
    rig.remove(0x100006);
    rig.found();
    // The count falls to 1 but slot 1 keeps its id, name and record. Code that walks the table
    // must stop at the count and not take a filled slot for a present player.
    EXPECT_EQ(store::human_players(rig.store), 1u);
    EXPECT_EQ(rig.store.players[1].id, 0x100006u);
    EXPECT_EQ(rig.name(1), "Gone");
    EXPECT_EQ(rig.store.players[1].record.read()[1], 7);
}

TEST(PlayersFound, AShortRecordReplacesOnlyItsBytes) {
    PlayersRig rig;
    rig.store.own_player_id = 0;  // nothing published over the test's data
    rig.found();
    PlayerRecord old{};
    // The filler tells bytes a refresh left alone from bytes it set to zero.
    old.fill(0xEE);
    rig.store.players[0].record.write(old);
    rig.remove(found_own_player);
    rig.add(found_own_player, "Own", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    rig.found();
    EXPECT_EQ(rig.store.players[0].record.read(),
              (PlayerRecord{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    // Data longer than a record is not taken.
    rig.remove(found_own_player);
    // One byte more than the 16 of a record. Had it been cut to fit, byte 0 would read 0x33; it
    // still reads 1 from the refresh before.
    rig.add(found_own_player, "Own", Bytes(17, 0x33));
    rig.found();
    EXPECT_EQ(rig.store.players[0].record.read()[0], 1);
}

TEST(PlayersFound, ACarOrFlagThatDoesNotExistIsRepairedAndLoggedOnceARun) {
    test::ProgramLines lines;
    PlayersRig rig;
    // Byte 1 is the car and byte 3 the flag. Numbers start at 0, so car_numbers itself is the
    // first value out of range, and flag_numbers likewise.
    rig.add(0x100007, "Car", Bytes{0, car_numbers, 9, 3});
    rig.add(0x100008, "Flag", Bytes{0, 5, 9, flag_numbers});
    rig.found();
    rig.found();
    const PlayerRecord car = rig.store.players[1].record.read();
    const PlayerRecord flag = rig.store.players[2].record.read();
    // Just the byte at fault is set to 0: the 9 and the 3 beside the bad car stay.
    EXPECT_EQ((std::array{car[1], car[2], car[3]}), (std::array<std::uint8_t, 3>{0, 9, 3}));
    EXPECT_EQ((std::array{flag[1], flag[3]}), (std::array<std::uint8_t, 2>{5, 0}));
    // Two bad records over two refreshes give a single line, for the first one met. The line
    // counts players from 1, so slot 1 is player 2.
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "net: player 2's record names a car or flag that does not exist: set to the first"}));
}

TEST(PlayersFound, LongNamesWithControlBytesComeOutCleanedAndShort) {
    PlayersRig rig;
    std::string name(256, 'A');
    name[0] = '\x01';
    // Both control bytes lie within the first 31, and the cut comes before the cleaning: 31 - 2 =
    // 29. Cleaning first would have left 31 letters.
    name[5] = '\x85';
    rig.add(0x100009, name);
    rig.found();
    // 31 bytes taken, the two that are no text left out.
    EXPECT_EQ(rig.name(1), std::string(29, 'A'));
}

TEST(PlayersFound, TheOwnRecordIsPublishedAtEachCall) {
    PlayersRig rig;
    rig.store.own_record.write(record_of(player_flags::ready, 0x06));
    rig.found();
    // The whole 16-byte record goes into the session: the ready flag in byte 0, the options 6 in
    // byte 5.
    EXPECT_EQ(rig.data_of(found_own_player), (Bytes{1, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    rig.store.own_record.write(record_of(player_flags::racing));
    rig.found();
    EXPECT_EQ(rig.data_of(found_own_player)[0], player_flags::racing);
    // The table shows the new flags after the same call that published them, so no second refresh
    // is needed for the own slot.
    EXPECT_EQ(rig.store.players[0].record.read()[0], player_flags::racing);
}

TEST(PlayersFound, WithoutItsIdTheOwnPlayerTakesTheFirstEmptySlot) {
    PlayersRig rig;
    rig.add(0x100009, "Other");
    rig.store.own_player_id = 0;
    rig.found();
    EXPECT_EQ(store::human_players(rig.store), 2u);
    // Slots 0 and 1 hold the two players, so slot 2 is the first whose id is 0, matching the own
    // id of 0.
    EXPECT_EQ(store::own_slot(rig.store), 2u);
}

// With the list kept, the slots the lobby holds are sorted: ascending ids, empty slots last,
// equal ids in the order they had.
TEST(PlayersFound, AKeptListIsSortedStablyWithEmptySlotsLast) {
    PlayersRig rig;
    rig.store.own_player_id = 0;
    // The session's own player is not copied in while the list is kept; the refresh works on the
    // six slots filled below.
    store::set_keep_player_list(rig.store, 1);
    store::set_human_players(rig.store, 6);
    // An id of 0 marks an empty slot and must sort last although it is the smallest number. The
    // two 0x100009 entries, told apart by name, show whether equal ids keep their order.
    const std::uint32_t ids[] = {0, 0x100009, 0x100002, 0, 0x100009, 0x100001};
    const char* names[] = {"e1", "n9a", "n2", "e2", "n9b", "n1"};
    for (std::size_t i = 0; i < 6; ++i) {
        rig.store.players[i].id = ids[i];
        // The zeroed array puts a NUL after the copied characters, which is where reading the name
        // back stops.
        std::array<std::uint8_t, 32> name{};
        std::copy_n(names[i], std::strlen(names[i]), name.begin());
        rig.store.players[i].name.write(name);
    }
    rig.found();
    std::vector<std::string> order;
    for (std::size_t i = 0; i < 6; ++i) order.push_back(rig.name(i));
    EXPECT_EQ(order, (std::vector<std::string>{"n1", "n2", "n9a", "n9b", "e1", "e2"}));
    // The own id is 0, so the own slot is the first empty one, after the four players.
    EXPECT_EQ(store::own_slot(rig.store), 4u);

    // The count is one past the eight slots. The refresh returns an error here, while the readers
    // in the death test below end the program at the same count.
    store::set_human_players(rig.store, 9);
    const Status refused = player_found(rig.store);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than eight players");
}

TEST(PlayersFound, ALostSessionEmptiesTheTableAndNoSessionChangesNothing) {
    PlayersRig rig;
    rig.found();
    {
        std::lock_guard hold(rig.session->state_lock);
        // The session is still in the store; the flag alone makes the next refresh set the count
        // to 0.
        rig.session->state().lost = true;
    }
    rig.found();
    EXPECT_EQ(store::human_players(rig.store), 0u);

    // With no session in the store the call succeeds and the count of 3 stays.
    NetStore alone;
    store::set_human_players(alone, 3);
    ASSERT_TRUE(player_found(alone).ok());
    EXPECT_EQ(store::human_players(alone), 3u);
}

TEST(PlayersFound, TheReadersOverTheTable) {
    NetStore store;
    const std::uint8_t flags[] = {0x01, 0x81, 0x80};
    for (std::size_t i = 0; i < 3; ++i) store.players[i].record.write(record_of(flags[i]));
    struct Case {
        std::uint8_t wanted, answer;
    };
    // The answer holds those wanted bits that no player's record clears. The third record, 0x80
    // alone, lacks 0x01 and still does not clear it. Wanting 0x03 gives 0x01, as 0x02 is missing.
    for (const Case c : {Case{0x01, 0x01}, Case{0x02, 0x00}, Case{0x03, 0x01}})
        EXPECT_EQ(all_players_flagged(store, c.wanted, 3), c.answer) << int(c.wanted);
    // With no players nothing clears a bit, so the wanted bits come back whole.
    EXPECT_EQ(all_players_flagged(store, 0x02, 0), 0x02);

    store::set_human_players(store, 3);
    EXPECT_EQ(host_computer_cars(store), 0u);  // no host
    // The host is found by its flag and not by its slot. Slot 1 gets different options, so an
    // answer taken from the wrong record would show.
    store.players[2].record.write(record_of(player_flags::hosts, 0x1D));
    store.players[1].record.write(record_of(0x01, 0x0E));
    EXPECT_EQ(host_computer_cars(store), 6u);
    EXPECT_EQ(host_start_mode(store), 1u);
}

// Three machines of a session hosted on loopback: each refresh publishes the machine's own record,
// which reaches the others through the host, and each table lists the players by id with their
// names cleaned (a name of 256 bytes, control bytes among them, comes out of at most 31) and their
// records repaired.
TEST(PlayersFoundOnLoopback, EachTableHoldsThePlayersAndTheRecordsTheyPublished) {
    dp_session::rig::LoopbackHost hosting;
    // Declared after the host session so that the machines are destroyed before it.
    machine_rig::NetMachine host, ann, long_name;
    host.enter(hosting.shared(), "Host", player_flags::hosts);
    std::string named(256, 'B');
    named[0] = '\x07';
    named[3] = '\x1B';
    for (auto [machine, name] : {std::pair{&ann, std::string("Ann")}, std::pair{&long_name, named}}) {
        auto joined = hosting.join();
        ASSERT_TRUE(joined.ok());
        machine->enter(std::move(joined).value(), name, player_flags::ready);
    }
    // Joining reaches the other machines with a delay; a refresh before all three see each other
    // would list too few players.
    for (machine_rig::NetMachine* machine : {&host, &ann, &long_name})
        ASSERT_TRUE(dp_session::rig::eventually([&] { return machine->players_seen() == 3; }));
    // An earlier test may have used up the one line of the run, so it is forgotten before the
    // capture starts.
    testing::forget_record_repair_line();
    test::ProgramLines lines;
    ann.store.own_record.lock()->at(1) = 5;
    // The first number past the last car. The guard from lock() lives to the end of the statement,
    // so the record is free again before the refresh reads it.
    long_name.store.own_record.lock()->at(1) = car_numbers;
    for (machine_rig::NetMachine* machine : {&ann, &long_name}) ASSERT_TRUE(player_found(machine->store).ok());

    // Records arrive over the loopback after a delay, and the host's table takes them at a
    // refresh, so each try refreshes again. The third player is recognised by its ready flag,
    // because its repaired car of 0 looks the same as a record that has not arrived.
    ASSERT_TRUE(dp_session::rig::eventually([&] {
        EXPECT_TRUE(player_found(host.store).ok());
        return host.store.players[1].record.read()[1] == 5 && host.store.players[2].record.read()[0] == player_flags::ready;
    }));
    EXPECT_EQ(store::human_players(host.store), 3u);
    EXPECT_LT(host.store.players[0].id, host.store.players[1].id);
    EXPECT_LT(host.store.players[1].id, host.store.players[2].id);
    EXPECT_EQ(host.store.players[0].id, host.store.own_player_id);
    EXPECT_EQ(store::own_slot(host.store), 0u);
    const Bytes cleaned = copy_locked_name(host.store.players[2].name);
    EXPECT_EQ(std::string(cleaned.begin(), cleaned.end()), std::string(29, 'B'));  // 31 bytes taken, two of them no text
    // The car that does not exist is the first car in every table that holds it.
    EXPECT_EQ(host.store.players[2].record.read()[1], 0);
    EXPECT_EQ(long_name.store.players[2].record.read()[1], 0);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "net: player 3's record names a car or flag that does not exist: set to the first"}));

    // The joiners' tables see the host's record once the host has published it.
    ASSERT_TRUE(player_found(host.store).ok());
    ASSERT_TRUE(dp_session::rig::eventually([&] {
        EXPECT_TRUE(player_found(ann.store).ok());
        return ann.store.players[0].record.read()[0] == player_flags::hosts;
    }));
    EXPECT_EQ(store::own_slot(ann.store), 1u);
    EXPECT_EQ(store::own_slot(long_name.store), 2u);
}

TEST(PlayersFoundDeathTest, ANinthPlayerIsFatal) {
    NetStore store;
    store::set_human_players(store, 9);
    test::ProgramLog log;
    constexpr std::string_view ending = "standalone: ending: a player's block refused: a player number of 8 or more";
    // The statement runs in a child process, which exits with code 1. The slots are numbered 0 to
    // 7, so a count of 9 reaches number 8, which is refused.
    EXPECT_EXIT((void)host_computer_cars(store), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), ending);
    EXPECT_EXIT((void)all_players_flagged(store, 1, 9), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), ending);
}

}  // namespace
}  // namespace zelk::net
