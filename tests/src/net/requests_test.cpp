// The host's checks of the requests of its machines, the changes that pass them and their way
// to the other machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <numeric>
#include <string>

#include "net/dp_session/requests.hpp"
#include "net/dp_session/system_messages.hpp"
#include "session_rig.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

// Makes the request as if the given peer had asked, without a link, and returns the id of the new
// player or group.
std::uint32_t created(DpSession& host, SessionRequest asked, std::uint32_t peer) {
    const SessionResult made = handle_request(host, asked, peer);
    EXPECT_TRUE(made.ok());
    return made.value();
}

// A host holding its own player, one of machine 2 (in the group that machine 2 made) and one of
// machine 3.
struct HostWithPlayers {
    // The order of the members matters: each one below is created by a request to this host, so it
    // must come first. The ids come from one counter in order of declaration, so own gets
    // first_player_or_group_id, of_two the next and group the fourth.
    DpSession host;
    std::uint32_t own = created(host, ask::CreatePlayer{"Host", {}}, 1);
    std::uint32_t of_two = created(host, ask::CreatePlayer{"Two", {}}, 2);
    std::uint32_t of_three = created(host, ask::CreatePlayer{"Three", {}}, 3);
    std::uint32_t group = created(host, ask::CreateGroup{"Race", {}}, 2);

    HostWithPlayers() { EXPECT_TRUE(handle_request(host, ask::AddToGroup{group, of_two}, 2).ok()); }
};

// An id that no player or group here has, used for both kinds of missing target.
constexpr std::uint32_t nobody = 0x1FFFFF;

TEST(HostRequests, EachRequestPassesOnlyItsChecks) {
    using K = SessionErrorKind;
    struct Case {
        const char* what;
        // The ids exist only once a host with players is built, and every case builds its own, so
        // the request is made from that fixture and not stored ready.
        std::function<SessionRequest(const HostWithPlayers&)> asked;
        std::uint32_t peer;
        std::optional<K> refused;  // none: the change is made
    };
    const std::string long_name(257, 'n');
    // The refusals follow a pattern. Creating beyond a limit gives NoMorePlayers, also for groups,
    // while too much data for an existing player gives HostOnly; 128 bytes pass and 129 do not. An
    // unknown id gives NoSuchPlayer or NoSuchGroup. The host may add a joiner's player to a group,
    // but it may not destroy that player.
    const Case cases[] = {
        {"a name of 257 bytes", [&](auto&) { return ask::CreatePlayer{long_name, {}}; }, 2, K::NoMorePlayers},
        {"a player of 129 data bytes", [](auto&) { return ask::CreatePlayer{"p", Bytes(129)}; }, 2, K::NoMorePlayers},
        {"a group of 129 data bytes", [](auto&) { return ask::CreateGroup{"g", Bytes(129)}; }, 2, K::NoMorePlayers},
        {"destroying another machine's player", [](auto& h) { return ask::DestroyPlayer{h.of_three}; }, 2, K::HostOnly},
        {"the host destroying a joiner's player", [](auto& h) { return ask::DestroyPlayer{h.of_two}; }, 1, K::HostOnly},
        {"destroying its own player", [](auto& h) { return ask::DestroyPlayer{h.of_two}; }, 2, std::nullopt},
        {"destroying nobody", [](auto&) { return ask::DestroyPlayer{nobody}; }, 2, K::NoSuchPlayer},
        {"data of 129 bytes for its own", [](auto& h) { return ask::SetPlayerData{h.of_two, Bytes(129)}; }, 2, K::HostOnly},
        {"data of 128 bytes for its own", [](auto& h) { return ask::SetPlayerData{h.of_two, Bytes(128)}; }, 2, std::nullopt},
        {"data for another's player", [](auto& h) { return ask::SetPlayerData{h.of_three, Bytes(4)}; }, 2, K::HostOnly},
        {"data for nobody", [](auto&) { return ask::SetPlayerData{nobody, Bytes(4)}; }, 2, K::NoSuchPlayer},
        {"a description from a joiner", [](auto&) { return ask::SetDescription{}; }, 2, K::HostOnly},
        {"adding another's player", [](auto& h) { return ask::AddToGroup{h.group, h.of_three}; }, 2, K::HostOnly},
        {"adding its own player", [](auto& h) { return ask::AddToGroup{h.group, h.of_three}; }, 3, std::nullopt},
        {"the host adding a joiner's player", [](auto& h) { return ask::AddToGroup{h.group, h.of_three}; }, 1, std::nullopt},
        {"adding to no group", [](auto& h) { return ask::AddToGroup{nobody, h.of_two}; }, 2, K::NoSuchGroup},
        {"adding nobody", [](auto& h) { return ask::AddToGroup{h.group, nobody}; }, 2, K::NoSuchPlayer},
        {"taking out another's player", [](auto& h) { return ask::TakeOutOfGroup{h.group, h.of_two}; }, 3, K::HostOnly},
        {"taking out one not in the group", [](auto& h) { return ask::TakeOutOfGroup{h.group, h.of_three}; }, 3,
         K::NoSuchPlayer},
        {"taking out its own member", [](auto& h) { return ask::TakeOutOfGroup{h.group, h.of_two}; }, 2, std::nullopt},
        {"taking out of no group", [](auto& h) { return ask::TakeOutOfGroup{nobody, h.of_two}; }, 2, K::NoSuchGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostWithPlayers h;
        // The state is copied whole while the lock is held, and the lock is released again before
        // the request is handled.
        const SessionState before = [&] {
            std::lock_guard hold(h.host.state_lock);
            return h.host.state();
        }();
        const SessionResult result = handle_request(h.host, c.asked(h), c.peer);
        std::lock_guard hold(h.host.state_lock);
        // A refusal must leave players and groups exactly as they were, so a check that fails
        // after part of the change was made would be caught here.
        if (c.refused) {
            EXPECT_EQ(result, SessionResult::failure({*c.refused, 0}));
            EXPECT_EQ(h.host.state().players, before.players);
            EXPECT_EQ(h.host.state().groups, before.groups);
        } else {
            EXPECT_EQ(result, SessionResult::success());
            // Many changes touch only one of the two, such as player data or group membership, so
            // a difference in either is enough.
            EXPECT_TRUE(h.host.state().players != before.players || h.host.state().groups != before.groups);
        }
    }
}

TEST(HostRequests, PlayersAreCreatedWithinEveryLimitWithIdsFromOneCounter) {
    struct Case {
        const char* what;
        std::uint32_t max_players, flags;
        std::size_t admitted;
    };
    // A max_players of 0 means no limit set by the session, and the general one of 64 applies.
    // With 4, the ids run from the first id to the first plus 3 and the fifth request is refused.
    // The flag against new players admits none, whatever the limit.
    for (const Case& c : {Case{"max players 4", 4, 0, 4}, Case{"no limit of its own", 0, 0, 64},
                          Case{"no new players", 0, session_no_new_players, 0}}) {
        SCOPED_TRACE(c.what);
        SessionSetup setup;
        setup.description.max_players = c.max_players;
        setup.description.flags = c.flags;
        DpSession host(std::move(setup));
        for (std::size_t i = 0; i < c.admitted; ++i) {
            EXPECT_EQ(handle_request(host, ask::CreatePlayer{"p", {}}, 2),
                      SessionResult::success(first_player_or_group_id + static_cast<std::uint32_t>(i)));
        }
        EXPECT_EQ(handle_request(host, ask::CreatePlayer{"p", {}}, 2),
                  SessionResult::failure({SessionErrorKind::NoMorePlayers, 0}));
        std::lock_guard hold(host.state_lock);
        // The refused request must not be counted, so the count equals the number admitted.
        EXPECT_EQ(host.state().description.current_players, c.admitted);
    }
    DpSession host;
    // Groups have a limit of their own, but share the id counter with players.
    for (std::size_t i = 0; i < most_groups; ++i) ASSERT_TRUE(handle_request(host, ask::CreateGroup{"g", {}}, 2).ok());
    EXPECT_EQ(handle_request(host, ask::CreateGroup{"g", {}}, 2).error().kind, SessionErrorKind::NoMorePlayers);
    // A full set of groups does not keep a player out. Its id is the first plus 64, so the groups
    // used up 64 ids and the refused one used none.
    EXPECT_EQ(request(host, ask::CreatePlayer{"after the groups", {}}).value(), first_player_or_group_id + 64);
}

TEST(HostRequests, TheHostsOwnDescriptionKeepsTheSessionsIdsAndPasswordFlag) {
    SessionSetup setup;
    setup.description.name = "Old";
    setup.description.instance_id.fill(1);
    setup.description.application_id.fill(2);
    setup.description.flags = session_password_required;
    DpSession host(std::move(setup));
    // The request carries another instance id and leaves out the password flag. Both must be
    // overruled by what the session already has, while the name, the player limit and the user
    // words are taken over.
    SessionDesc asked;
    asked.name = "New";
    asked.instance_id.fill(7);
    asked.flags = session_no_new_machines;
    asked.max_players = 8;
    asked.user_words = {1, 2, 3, 4};
    ASSERT_TRUE(request(host, ask::SetDescription{asked}).ok());
    std::lock_guard hold(host.state_lock);
    const SessionDesc& now = host.state().description;
    EXPECT_EQ(now.name, "New");
    Id16 kept;
    kept.fill(1);
    EXPECT_EQ(now.instance_id, kept);
    EXPECT_EQ(now.application_id[0], 2);
    // The flags are not simply replaced: the asked flag is set and the password flag is carried
    // over from the old description.
    EXPECT_EQ(now.flags, session_no_new_machines | session_password_required);
    EXPECT_EQ(now.max_players, 8u);
    EXPECT_EQ(now.user_words, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
}

TEST(HostRequests, AChangeReachesEveryMachineAndTheHostsPlayersHearOnlyOfOthers) {
    DpSession host;
    // Both machines are paired before any player exists, so every creation reaches them as a
    // change frame.
    PairedMachine two(host, 2), three(host, 3);
    const std::uint32_t own = created(host, ask::CreatePlayer{"Host", {}}, 1);
    // The local player is attached after its own creation, so what it hears starts with the
    // players made below.
    LocalPlayer local(host, own);
    const std::uint32_t theirs = created(host, ask::CreatePlayer{"Two", {5}}, 2);
    const std::uint32_t mine = created(host, ask::CreatePlayer{"Host too", {}}, 1);

    // Both machines must read the same three changes in the same order. Machine 2 is also told of
    // the player it asked for itself.
    for (RawPeer* machine : {&two.far, &three.far}) {
        for (const auto& [id, record] : {std::pair{own, SessionPlayer{"Host", {}, 1}},
                                         std::pair{theirs, SessionPlayer{"Two", {5}, 2}},
                                         std::pair{mine, SessionPlayer{"Host too", {}, 1}}}) {
            const auto change = machine->next_frame();
            ASSERT_TRUE(change.has_value());
            EXPECT_EQ(*change, SessionFrame(frame::Change{event::PlayerCreated{id, record}}));
        }
    }
    // Only the player of machine 2 is announced. The second host player belongs to the same
    // machine as the listener, so it raises no notice, and the queue must be empty afterwards.
    const auto heard = local.take(host, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (ReceivedMessage{notice::created(notice::player_kind, theirs, 2, Bytes{5}), 0, own}));
    std::lock_guard hold(host.state_lock);
    EXPECT_TRUE(host.state().receive_queue.empty());
}

// The value a data change of the host's player carries (its data is the counter's four bytes).
std::uint32_t data_counter(const Bytes& data) {
    wire::Cursor cursor(data);
    // Data too short for four bytes reads as 0. The changes start at 1, so such a value can never
    // pass for an expected one.
    return cursor.u32().value_or(0);
}

TEST(HostRequests, AMachineWelcomedWhileTheSessionChangesLearnsOfEachChangeOnceAndInOrder) {
    LoopbackHost host;
    // The data starts as four zero bytes, so a machine welcomed before the first change reads a
    // counter of 0.
    const std::uint32_t own = created(host.session(), ask::CreatePlayer{"Host", {0, 0, 0, 0}}, host_peer_id);
    constexpr std::uint32_t changes = 3000;
    auto changing = std::async(std::launch::async, [&] {
        for (std::uint32_t value = 1; value <= changes; ++value) {
            Bytes data;
            wire::put_u32(data, value);
            EXPECT_TRUE(request(host.session(), ask::SetPlayerData{own, data}).ok());
        }
    });
    // Machines welcomed one after another while the data changes, each read as it goes: every
    // change is in a machine's welcome or sent to it after the welcome, never both, in the order
    // the host made them.
    struct Followed {
        // The future is declared after the machine, so it is destroyed first. Destroying a future
        // from std::async waits for its task, and the reading task uses the machine until it ends.
        std::unique_ptr<RawPeer> machine;
        std::uint32_t welcomed_at = 0;
        std::future<std::vector<std::uint32_t>> seen;
    };
    std::vector<Followed> followed;
    for (int i = 0; i < 24; ++i) {
        auto machine = std::make_unique<RawPeer>(test::connect_loopback(host.port()));
        (void)machine->link->set_read_limit(give_up_after);
        machine->send(frame::Hello{});
        const auto welcome = machine->next_frame();
        const auto* welcomed = welcome ? std::get_if<frame::Welcome>(&*welcome) : nullptr;
        // Leaves the loop instead of the test, so the machines already welcomed are still checked.
        if (!welcomed || welcomed->players.size() != 1) {
            ADD_FAILURE() << "machine " << i << " was not welcomed with the host's player";
            break;
        }
        const std::uint32_t from = data_counter(welcomed->players[0].record.data);
        // The task keeps a plain pointer to the peer. That stays valid when the unique_ptr is
        // moved into the vector and when the vector grows, because the peer itself does not move.
        auto seen = std::async(std::launch::async, [peer = machine.get(), from] {
            std::vector<std::uint32_t> values;
            // Reads until the last change has been seen, or stops at a missing or different frame.
            // A machine welcomed after the last change has nothing to read and returns an empty
            // list.
            for (std::uint32_t last = from; last < changes;) {
                const auto change = peer->next_frame();
                const auto* body = change ? std::get_if<frame::Change>(&*change) : nullptr;
                const auto* data = body ? std::get_if<event::PlayerDataSet>(&body->body) : nullptr;
                if (!data) break;
                last = data_counter(data->data);
                values.push_back(last);
            }
            return values;
        });
        followed.push_back({std::move(machine), from, std::move(seen)});
    }
    changing.get();
    for (std::size_t i = 0; i < followed.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "machine " << i << ", welcomed at " << followed[i].welcomed_at);
        const std::vector<std::uint32_t> seen = followed[i].seen.get();
        // Everything after the welcome is expected once and in order: a machine welcomed at 1200
        // must see 1201 to 3000, which is 1800 values.
        std::vector<std::uint32_t> expected(changes - followed[i].welcomed_at);
        std::iota(expected.begin(), expected.end(), followed[i].welcomed_at + 1);
        // The comparison stops at the end of the shorter list, so a repeated, skipped or swapped
        // change is named here, while a list that merely ends early is caught by the size check
        // below.
        const auto [at, _] = std::mismatch(seen.begin(), seen.end(), expected.begin(), expected.end());
        if (at != seen.end()) ADD_FAILURE() << "change " << *at << " came where the next was expected";
        EXPECT_EQ(seen.size(), expected.size());
    }
}

}  // namespace
}  // namespace zelk::net::dp_session
