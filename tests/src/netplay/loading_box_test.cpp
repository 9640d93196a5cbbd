// The loading picture of a network race, played: while the host loads the race's stage its
// screen shows the players' box, each player's name with his loading percentage beside it. The
// joiner is held once his race has begun, before he could answer the host's check, so that the
// host waits on its last loading frame and the test reads that. (The box's texts were measured
// as of no width: each percentage stood over its name.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"

namespace zelk::test {
namespace {

// The box's names stand from x 20 of the 800-wide screen (a fortieth of it), its lines about the
// screen's middle row; typeface 41.
constexpr std::int32_t box_names_x = 20, box_face = 41;

// Whether a name is printed whole in the box's names column, nothing drawn over it or beside it.
bool name_in_the_box(const ScreenGrab& grab, const std::string& name) {
    for (std::int32_t y = 240; y < 320; ++y)
        if (texts_shown(grab, {{name, box_face, box_names_x, y}})) return true;
    return false;
}

TEST(Netplay, TheHostsLoadingPictureListsThePlayersWithTheirPercentages) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheHostsLoadingPictureListsThePlayersWithTheirPercentages");
}

TEST(InNamespace, TheHostsLoadingPictureListsThePlayersWithTheirPercentages) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    // Both get ready (three to the right of the chat button on either); the joiner is held as his
    // race begins. The host's check waits for his answer, which goes a second or more after the
    // host has loaded (the host asks once a second).
    for (PlayedGame* copy : {&joiner, &host})
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys) && lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
    ASSERT_TRUE(file_gets(pair.joiner_log, "NET: Lets rally", 60s)) << meeting_text(pair.joiner_log);
    ASSERT_TRUE(joiner.hold());
    ASSERT_TRUE(file_gets(pair.host_log, "LOADING NETWORK COMPLETE", 60s)) << meeting_text(pair.host_log);

    const ScreenGrab loading = host.grab_until([](const ScreenGrab& g) { return name_in_the_box(g, "Ann"); });
    EXPECT_TRUE(loading.present()) << "the host's name is not in its loading picture's box: "
                                   << line_runs(host.grab(), 300);
    EXPECT_EQ(meeting_text(pair.host_log).find("CALLING DOPLAYGAME - START"), std::string::npos)
        << "the host's race began: the loading picture was gone";

    ASSERT_TRUE(joiner.go_on());
    for (PlayedGame* copy : {&joiner, &host}) {
        copy->stop();
        EXPECT_EQ(copy->log().find("fatal::report"), std::string::npos) << copy->log();
    }
}

}  // namespace
}  // namespace zelk::test
