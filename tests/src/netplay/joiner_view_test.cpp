// The joiner of a network race watches his own car: two copies meet in the lobby, get ready and
// race the lobby's stage, each from the folder's chase view; the joiner alone drives off and his
// screen shows his car ahead of his camera, in the view's lower middle, as it goes. (A joiner's
// view that took the host's car stayed at the start, the road before it empty.)
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;

// The pixels of the chase view's lower middle on the 800 x 600 screen (between the dial and the
// map, above the panel) that show the demo car's paint.
std::size_t own_car_paint(const ScreenGrab& grab, const std::array<std::array<std::uint8_t, 3>, 2>& paints) {
    constexpr int slack = 3;
    std::size_t painted = 0;
    if (grab.width != 800 || grab.height != 600) return 0;
    for (std::uint32_t y = 300; y < 480; ++y)
        for (std::uint32_t x = 250; x < 550; ++x) {
            const std::uint32_t p = grab.at(x, y);
            for (const auto& paint : paints) {
                bool same = true;
                for (std::uint32_t c = 0; c < 3; ++c)
                    same = same && std::abs(static_cast<int>(p >> (16 - 8 * c) & 0xFF) - int{paint[c]}) <= slack;
                if (same) {
                    ++painted;
                    break;
                }
            }
        }
    return painted;
}

// The chase view's own car covers some twenty thousand of those pixels; a car the camera does not
// follow, some way off, a few thousand at most.
constexpr std::size_t own_car_near = 12000;

TEST(Netplay, TheJoinersViewFollowsTheJoinersCar) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheJoinersViewFollowsTheJoinersCar");
}

TEST(InNamespace, TheJoinersViewFollowsTheJoinersCar) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    // Both lobbies take keys; the ready button is three to the right of the chat button on either.
    for (PlayedGame* copy : {&*pair.joiner, &*pair.host})
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys) && lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
    for (const std::filesystem::path& log : {pair.host_log, pair.joiner_log})
        ASSERT_TRUE(file_gets(log, "CALLING DOPLAYGAME - START", 60s)) << meeting_text(log);
    ASSERT_TRUE(file_gets(pair.joiner_program_log, "replay check: recording, clock 1000", 60s))
        << meeting_text(pair.joiner_program_log);
    // The joiner's accelerator held for two seconds (the folder's automatic box): his car is away
    // from the host's, and the joiner's screen shows it before his camera.
    PlayedGame& joiner = *pair.joiner;
    ASSERT_TRUE(joiner.xdotool({"keydown", "Up", "sleep", "2", "keyup", "Up"}));
    const ScreenGrab seen =
        joiner.grab_until([&](const ScreenGrab& g) { return own_car_paint(g, pair.car_paint) > own_car_near; });
    EXPECT_TRUE(seen.present()) << "the joiner's screen shows no car before his camera: "
                                << own_car_paint(joiner.grab(), pair.car_paint) << " pixels of its paint\n"
                                << meeting_text(pair.joiner_program_log);
}

}  // namespace
}  // namespace zelk::test
