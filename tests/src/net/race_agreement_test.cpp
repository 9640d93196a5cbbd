// The start and check agreements of a network race between a host and three joined machines on
// loopback: two joiners answer through their net receive workers' turns, the third is read and answered
// by the test, so that what reaches it can be counted. The host's game clock is the test's.
#include "net/lobby/race_agreement.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "net/dp_session/requests.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/lobby/players_found.hpp"
#include "net/message.hpp"
#include "net/receive_worker.hpp"
#include "net/send.hpp"
#include "net/store.hpp"
#include "net_machine.hpp"
#include "session_rig.hpp"

namespace zelk::net {
namespace {

using namespace dp_session::rig;
using machine_rig::agreed_token;
using machine_rig::NetMachine;

// Yes or no; an error fails the test.
bool answered(const Result<bool>& answer) {
    EXPECT_TRUE(answer.ok());
    return answer.ok() && *answer;
}

std::array<std::uint32_t, 4> acknowledged(NetStore& store) {
    return {store.acknowledged[0].load(), store.acknowledged[1].load(), store.acknowledged[2].load(),
            store.acknowledged[3].load()};
}

class RaceAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
        host.enter(hosting.shared(), "Host", player_flags::hosts | player_flags::ready);
        NetMachine* joiners[] = {&ready, &unready, &mute};
        const std::uint8_t flags[] = {player_flags::ready, 0, player_flags::ready};
        for (std::size_t i = 0; i < 3; ++i) {
            auto joined = hosting.join();
            ASSERT_TRUE(joined.ok());
            joiners[i]->enter(std::move(joined).value(), "Joiner", flags[i]);
        }
        for (NetMachine* machine : {&host, &ready, &unready, &mute})
            ASSERT_TRUE(eventually([&] { return machine->players_seen() == 4; }));
        for (NetMachine* machine : {&host, &ready, &unready, &mute}) ASSERT_TRUE(player_found(machine->store).ok());
        ASSERT_EQ(store::own_slot(mute.store), 3u);
    }
    // The host takes the notices of the players' changes so far (each marks the players changed),
    // then the workers start.
    void start_workers() {
        ASSERT_TRUE(drain_messages(host.store, {[] { return 0u; }, &host.quit}).ok());
        for (NetMachine* machine : {&host, &ready, &unready}) machine->start_worker();
    }
    // The mute machine's answer to the host's request.
    void mute_answers(bool start) {
        send_to_player(mute.store, 1, host.store.players[0].id,
                       encode_message(message::SignalAnswer{start, agreed_token}));
    }
    // A chat line from the host to everyone, after every request sent before it.
    void end_line() {
        send_to_player(host.store, 0, 0, encode_message(message::HostLine{host.store.players[0].id, 0, {'e', 'n', 'd'}}));
    }

    // The machines go before the host session, which closes last.
    LoopbackHost hosting;
    NetMachine host, ready, unready, mute;
};

TEST_F(RaceAgreement, TheStartIsAgreedOnceEveryPlayerAcknowledgedIt) {
    start_workers();
    host.store.players_changed.store(1);
    EXPECT_FALSE(answered(sync_pass(host.store, 1000, sync_request::start)));
    ASSERT_TRUE(eventually([&] { return host.store.acknowledged[1].load() == 1; }));
    // The worker notes the start just after it answers.
    ASSERT_TRUE(eventually([&] { return ready.store.start_flag.load() == 1; }));

    // Asked once a second: the acknowledged player is asked no more, the silent ones again.
    ready.store.start_flag.store(0);
    EXPECT_FALSE(answered(sync_pass(host.store, 1500, sync_request::start)));
    EXPECT_FALSE(answered(sync_pass(host.store, 2000, sync_request::start)));
    end_line();
    const auto requests = mute.requests_until_the_end_line();
    EXPECT_EQ(requests, (std::vector<message::NumberedSignal>(2, {true, agreed_token})));
    ASSERT_TRUE(eventually([&] { return ready.has_chat_line() && unready.has_chat_line(); }));
    EXPECT_EQ(ready.store.start_flag.load(), 0u);
    // A player that is not ready leaves the start request unanswered.
    EXPECT_EQ(unready.store.start_flag.load(), 0u);
    EXPECT_EQ(acknowledged(host.store), (std::array<std::uint32_t, 4>{1, 1, 0, 0}));

    unready.store.own_record.lock()->at(0) = player_flags::ready;
    EXPECT_FALSE(answered(sync_pass(host.store, 3000, sync_request::start)));
    ASSERT_TRUE(eventually([&] { return host.store.acknowledged[2].load() == 1; }));
    mute_answers(true);
    ASSERT_TRUE(eventually([&] { return sync_pass(host.store, 3001, sync_request::start).value(); }));

    // A change of players starts the request over with only the host's own answer.
    host.store.players_changed.store(1);
    EXPECT_FALSE(answered(sync_pass(host.store, 3002, sync_request::start)));
    EXPECT_EQ(acknowledged(host.store), (std::array<std::uint32_t, 4>{1, 0, 0, 0}));
}

TEST_F(RaceAgreement, TheCheckIsAgreedOnceEveryMachineIsInTheRaceAndTimesArePosted) {
    for (NetMachine* machine : {&ready, &unready, &mute})
        EXPECT_FALSE(answered(await_race_check(machine->store, 1000)));
    start_workers();
    const PlayerRecord racing = ready.store.own_record.read();
    EXPECT_EQ(racing[0], player_flags::racing);
    EXPECT_EQ((std::array{racing[8], racing[9], racing[10], racing[11]}), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));

    // The host sees every player in the race at its refresh and asks for the check; the player
    // that was never ready answers it too.
    EXPECT_FALSE(answered(await_race_check(host.store, 1000)));
    ASSERT_TRUE(eventually([&] { return acknowledged(host.store) == std::array<std::uint32_t, 4>{1, 1, 1, 0}; }));
    end_line();
    EXPECT_EQ(mute.requests_until_the_end_line(), (std::vector<message::NumberedSignal>{{false, agreed_token}}));
    mute_answers(false);
    ASSERT_TRUE(eventually([&] { return await_race_check(host.store, 1001).value(); }));
    EXPECT_TRUE(answered(await_race_check(ready.store, 1001)));
    EXPECT_TRUE(answered(await_race_check(unready.store, 1001)));

    // After the race each time is posted; the sum grows.
    ASSERT_TRUE(post_result(ready.store, 10'000).ok());
    ASSERT_TRUE(post_result(ready.store, 12'000).ok());
    EXPECT_EQ(ready.store.check_flag.load(), 0u);
    EXPECT_EQ(store::result_posted(ready.store), 1);
    ASSERT_TRUE(player_found(host.store).ok());
    const PlayerRecord posted = host.store.players[1].record.read();
    EXPECT_EQ(posted[0], player_flags::posted);
    std::int32_t last = 0, sum = 0;
    std::memcpy(&last, posted.data() + 8, 4);
    std::memcpy(&sum, posted.data() + 12, 4);
    EXPECT_EQ(last, 12'000);
    EXPECT_EQ(sum, 22'000);
}

TEST(SyncPass, AnOwnSlotPastTheEighthIsRefused) {
    NetStore store;
    store::set_own_slot(store, 8);
    store.players_changed.store(1);
    const Result<bool> refused = sync_pass(store, 1000, sync_request::start);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a player's synced flag past the eighth");

    NetStore alone;  // one player: its own answer is enough
    alone.players_changed.store(1);
    store::set_human_players(alone, 1);
    EXPECT_TRUE(answered(sync_pass(alone, 1000, sync_request::start)));
    store::set_human_players(alone, 9);
    EXPECT_FALSE(sync_pass(alone, 1000, sync_request::start).ok());
}

}  // namespace
}  // namespace zelk::net
