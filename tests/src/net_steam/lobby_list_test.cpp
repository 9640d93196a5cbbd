#include <cstring>

#include "net/steam/lobby_list.hpp"
#include "steam_fixture.hpp"

namespace zelk::test {
namespace {

using LobbyListTest = SteamTest;
using Ids = std::vector<steam::flat::SteamId>;

std::vector<std::uint8_t> list_answer(std::uint32_t count, std::size_t size = 4) {
    std::vector<std::uint8_t> answer(size, 0);
    std::memcpy(answer.data(), &count, std::min<std::size_t>(size, 4));
    return answer;
}

TEST_F(LobbyListTest, SteamsLobbiesThenTheFriendsLobbiesNotAmongThem) {
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    steam::SteamApi& api = started();
    const Ids found{501, 502, 503, 504};
    lib.zelk_standin_set_lobby_list(found.data(), static_cast<std::int32_t>(found.size()));
    struct Case {
        std::vector<std::uint8_t> answer;
        Ids friends, expected;
    };
    const Case cases[] = {
        // Count 3 of the four Steam holds; a friend's lobby among them is not repeated, one given twice is kept once.
        {list_answer(3), {502, 900, 900}, {501, 502, 503, 900}},
        {list_answer(0), {}, {}},
        // An answer under 4 bytes counts no lobbies: the friends' alone.
        {list_answer(3, 3), {7, 8}, {7, 8}},
        {{}, {7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.size());
        api.lobby_list.change([](steam::LobbyList& list) { list.pending = true; });
        const auto before = std::chrono::steady_clock::now();
        net::steam::take_lobby_list(&api, c.friends, c.answer);
        const steam::LobbyList list = api.lobby_list.copy();
        EXPECT_EQ(list.lobbies, c.expected);
        EXPECT_FALSE(list.pending);
        ASSERT_TRUE(list.answered);
        EXPECT_GE(*list.answered, before);
    }
    // Steam is asked by index, in order.
    lib.zelk_standin_reset();
    net::steam::take_lobby_list(&api, {}, list_answer(2));
    EXPECT_EQ(lib.journal(), (std::vector<std::string>{"GetLobbyByIndex 0", "GetLobbyByIndex 1"}));
}

TEST_F(LobbyListTest, WithoutTheBindingNothingIsStored) {
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    const Ids friends{5};
    net::steam::take_lobby_list(nullptr, friends, list_answer(2));
    EXPECT_TRUE(lib.journal().empty());
}

}  // namespace
}  // namespace zelk::test
