/*
 * Checks from a table of argument lists when launch_lobby finds a lobby id: the argument after
 * "+connect_lobby" must be, as a whole, an unsigned 64-bit decimal number, with a leading plus
 * allowed.
 */
#include <gtest/gtest.h>

#include "zelk/platform/ffi/steam.hpp"

namespace zelk::steam {
namespace {

struct LaunchCase {
    std::vector<std::string> arguments;
    std::optional<flat::SteamId> lobby;
};

TEST(LaunchLobby, TakesTheIdAfterConnectLobby) {
    // The largest id is 2^64 - 1, 18446744073709551615; one more gives no lobby instead of
    // wrapping to 0. With two pairs the first wins, so 1 and not 2.
    const LaunchCase cases[] = {
        {{"zelk", "+connect_lobby", "10987654321098765"}, 10987654321098765ull},
        {{"zelk", "+connect_lobby", "+42"}, 42},
        {{"zelk", "+connect_lobby", "18446744073709551615"}, 18446744073709551615ull},
        {{"zelk", "+connect_lobby", "1", "+connect_lobby", "2"}, 1},
        {{"zelk", "+connect_lobby", "10987654321098765x"}, std::nullopt},
        {{"zelk", "+connect_lobby"}, std::nullopt},
        {{"zelk", "+connect_lobby", ""}, std::nullopt},
        {{"zelk", "+connect_lobby", "+"}, std::nullopt},
        {{"zelk", "+connect_lobby", "-5"}, std::nullopt},
        {{"zelk", "+connect_lobby", " 5"}, std::nullopt},
        {{"zelk", "+connect_lobby", "18446744073709551616"}, std::nullopt},
        {{"zelk", "+connect_lobby", "99999999999999999999"}, std::nullopt},
        {{"zelk", "connect_lobby", "5"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const LaunchCase& one : cases) {
        std::string shown;
        // Brackets make an empty argument visible as [].
        for (const auto& argument : one.arguments) shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        EXPECT_EQ(launch_lobby(one.arguments), one.lobby);
    }
}

}  // namespace
}  // namespace zelk::steam
