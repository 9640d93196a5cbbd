// The Steam kind's part of a session search: the lobby values read as a session, the lobby list
// asked for again only when due, and the invited lobby listed beside the list's.
#include <cstring>

#include "net/steam/lobby_sessions.hpp"
#include "steam_fixture.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;
using net::steam::lobby_sessions;
using Clock = std::chrono::steady_clock;
using Ids = std::vector<steam::flat::SteamId>;

// Handed to the search and expected back in the sessions; the lobby values set in these tests do
// not carry it.
const net::dp_session::Id16 rally_application{7, 7, 7};

TEST(LobbyValues, DecimalsAndUserWords) {
    struct Decimal {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // Digits with an optional plus are read, and the value must fit 32 bits: 4294967295 passes,
    // 4294967296 gives none. A leading blank is refused here, unlike in the user words below.
    const Decimal decimals[] = {{"68", 68},         {"+5", 5},          {"4294967295", 4294967295u},
                                {"4294967296", {}}, {" 1", {}},         {"", {}},
                                {"+", {}},          {"1x", {}},         {"-1", {}}};
    for (const Decimal& d : decimals) EXPECT_EQ(net::steam::lobby_decimal(d.text), d.value) << d.text;

    struct Words {
        const char* text;
        std::array<std::uint32_t, 4> words;
    };
    // Fields are split at commas and the blanks around them dropped. An unreadable field counts as
    // 0 and keeps its place, missing ones are 0 and a fifth is ignored, so "7,x,9,4,5" gives 7, 0,
    // 9, 4.
    const Words cases[] = {{"1, 2", {1, 2, 0, 0}}, {"7,x,9,4,5", {7, 0, 9, 4}}, {"", {0, 0, 0, 0}}, {" 23 ,1,0,0", {23, 1, 0, 0}}};
    for (const Words& c : cases) EXPECT_EQ(net::steam::lobby_user_words(c.text), c.words) << c.text;
}

TEST(LobbyValues, ANewListIsDueAfterThreeSecondsAndNeverWhileOneIsPending) {
    // Taken once and offset by hand from here on, so the test never has to wait.
    const Clock::time_point arrived = Clock::now();
    steam::LobbyList list;
    EXPECT_TRUE(net::steam::lobby_list_due(list, arrived)) << "no list yet";
    list.answered = arrived;
    EXPECT_FALSE(net::steam::lobby_list_due(list, arrived + 2s));
    // An age of exactly three seconds still counts as fresh; at 3.5 seconds the list is due.
    EXPECT_FALSE(net::steam::lobby_list_due(list, arrived + 3s));
    EXPECT_TRUE(net::steam::lobby_list_due(list, arrived + 3500ms));
    EXPECT_FALSE(net::steam::lobby_list_due(list, arrived - 10s)) << "an arrival after now has not passed";
    list.pending = true;
    EXPECT_FALSE(net::steam::lobby_list_due(list, arrived + 10s));
    // A list that never arrived was due at the top of the test; here the pending request alone
    // holds it back.
    list.answered.reset();
    EXPECT_FALSE(net::steam::lobby_list_due(list, arrived));
}

class LobbySessions : public SteamTest {
  protected:
    // Keys that are not given stay unset, which is how lobby 13 comes to have no name and no
    // "most".
    void lobby(steam::flat::SteamId id, std::vector<std::pair<const char*, const char*>> values, std::int32_t members = 0) {
        for (const auto& [key, value] : values) lib->zelk_standin_set_lobby_value(id, key, value);
        lib->zelk_standin_set_lobby_members(id, members);
    }
    // A list that arrived at `at`, nothing pending.
    void listed(steam::SteamApi& api, Ids lobbies, Clock::time_point at) {
        // All three fields change in one step, so a request left pending earlier cannot keep the
        // new list from falling due.
        api.lobby_list.change([&](steam::LobbyList& list) {
            list.lobbies = std::move(lobbies);
            list.answered = at;
            list.pending = false;
        });
    }
    // Each comparison adds 0 or 1, so the sum is the number of list requests in the library's
    // journal.
    int asked() const {
        int count = 0;
        for (const std::string& line : lib->journal()) count += line == "RequestLobbyList";
        return count;
    }
    // Set up along with the fixture, so the library is in use before a test body calls
    // `started()`.
    const SteamLibrary* lib = &use(ZELK_STEAM_API_FULL);
};

TEST_F(LobbySessions, TheLobbiesOfThisGameAreReadAsSessions) {
    steam::SteamApi& api = started();
    // The mark differs from this version's in its last digit, which is enough to leave the lobby
    // out.
    lobby(11, {{"zelk", "ZELKNET5"}, {"name", "Old"}});
    lobby(12, {{"zelk", "ZELKNET6"}, {"name", "Forest"}, {"locked", "1"}, {"flags", "68"}, {"user", "1, 2"}, {"most", "8"}},
          3);
    lobby(13, {{"zelk", "ZELKNET6"}, {"locked", "yes"}, {"flags", "+68"}, {"user", "7,x,9,4,5"}});
    const Clock::time_point now = Clock::now();
    listed(api, {11, 12, 13}, now);
    const auto sessions = lobby_sessions(&api, rally_application, now + 1s);
    ASSERT_EQ(sessions.size(), 2u) << "ZELKNET5 is another game's";
    EXPECT_EQ(sessions[0].name, "Forest");
    // The flags value is decimal text: 68 is 0x44, and a "locked" of "1" adds 0x400.
    EXPECT_EQ(sessions[0].flags, 0x444u);
    EXPECT_EQ(sessions[0].user_words, (std::array<std::uint32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(sessions[0].max_players, 8u);
    EXPECT_EQ(sessions[0].current_players, 3u);
    EXPECT_EQ(sessions[0].application_id, rally_application);
    steam::flat::SteamId id = 0;
    // The instance id holds the lobby's id in its first eight bytes, in the machine's own byte
    // order, and a fixed eight-letter mark in the rest.
    std::memcpy(&id, sessions[0].instance_id.data(), 8);
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sessions[0].instance_id.data()) + 8, 8), "STEAMLBY");
    // Without a name or a "most" the lobby is still listed, with an empty name and 0 players at
    // most.
    EXPECT_EQ(sessions[1].name, "");
    EXPECT_EQ(sessions[1].flags, 68u) << "a locked value of yes adds nothing";
    EXPECT_EQ(sessions[1].user_words, (std::array<std::uint32_t, 4>{7, 0, 9, 4}));
    EXPECT_EQ(sessions[1].max_players, 0u);
    EXPECT_EQ(asked(), 0) << "a list of a second ago is fresh";
}

TEST_F(LobbySessions, AListIsAskedForWhenDueOnceAndTheInvitedLobbyIsListedOnce) {
    steam::SteamApi& api = started();
    lobby(21, {{"zelk", "ZELKNET6"}, {"name", "A"}});
    lobby(22, {{"zelk", "ZELKNET6"}, {"name", "B"}});
    const Clock::time_point arrived = Clock::now();
    listed(api, {21}, arrived);
    // Lobby 21 is both in the list and invited, so simply appending the invitation would show it
    // twice.
    api.pending_lobby.set(21);
    EXPECT_EQ(lobby_sessions(&api, rally_application, arrived + 2s).size(), 1u) << "the invited lobby is listed once";
    EXPECT_EQ(asked(), 0);
    // Lobby 22 is not in the list, so it comes behind the list's own as the second session.
    api.pending_lobby.set(22);
    const auto sessions = lobby_sessions(&api, rally_application, arrived + 3500ms);
    // At 3.5 seconds the list is due. The request goes out during this pass, yet the pass does not
    // wait for the answer and returns the lobbies already held.
    EXPECT_EQ(asked(), 1);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].name, "B");
    // The answer has not come: the pass lists what was held and asks nothing more.
    EXPECT_TRUE(api.lobby_list.copy().pending);
    (void)lobby_sessions(&api, rally_application, arrived + 10s);
    EXPECT_EQ(asked(), 1);
    (void)api.pending_lobby.take();
}

TEST_F(LobbySessions, WithoutTheBindingThereAreNone) {
    // A null binding is an accepted argument and gives an empty result, so the caller needs no
    // check of its own.
    EXPECT_TRUE(lobby_sessions(nullptr, rally_application, Clock::now()).empty());
}

}  // namespace
}  // namespace zelk::test
