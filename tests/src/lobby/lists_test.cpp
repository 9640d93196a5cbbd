/*
 * Drives list movement at two levels: step alone, as a table of states before and after one key,
 * and choose_connection, which runs a whole list over a NetStore. LobbyPort takes the place of
 * screen and keyboard: a test fills its keys before the call and reads drawn, frames or quit_flag
 * after it. The choice comes back as a row index, or as nullopt when the list is left without one.
 */
#include "menu/list_state/lists.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "lobby_port.hpp"
#include "menu/list_state/list_step.hpp"
#include "net/connection_list.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::menu::list_state {
namespace {

// A state's first three values are highlight_on, highlighted and first_shown, and only these are
// compared. Sixteen rows show at once: with first_shown 0 the last visible row is 15, so moving
// down to 16 makes first_shown 1. Going up from row 4 with first_shown 4 pulls both to 3.
TEST(ListStep, UpAndDownMoveTheHighlightWithinTheRows) {
    const struct {
        const char* name;
        ListState before;
        std::uint8_t key;
        std::uint32_t count;
        bool taken;
        ListState after;
    } cases[] = {
        {"down from 0 of 2", {1, 0, 0, 0, 0}, key_down, 2, true, {1, 1, 0, 0, 0}},
        {"down at the last row stays", {1, 1, 0, 0, 0}, key_down, 2, true, {1, 1, 0, 0, 0}},
        {"down on an empty list turns it off", {1, 0, 0, 0, 0}, key_down, 0, true, {0, 0, 0, 0, 0}},
        {"down with none lit lights 0", {0, 5, 0, 0, 0}, key_down, 8, true, {1, 0, 0, 0, 0}},
        {"down past the 16th row scrolls", {1, 15, 0, 0, 0}, key_down, 20, true, {1, 16, 1, 0, 0}},
        {"up at 0 stays", {1, 0, 0, 0, 0}, key_up, 2, true, {1, 0, 0, 0, 0}},
        {"up on an empty list lights 0", {0, 0, 0, 0, 0}, key_up, 0, true, {1, 0, 0, 0, 0}},
        {"up above the top scrolls", {1, 4, 4, 0, 0}, key_up, 20, true, {1, 3, 3, 0, 0}},
        {"another key", {1, 1, 0, 0, 0}, key_return, 2, false, {1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ListState list = c.before;
        EXPECT_EQ(step(list, c.key, c.count), c.taken) << c.name;
        EXPECT_EQ(list.highlight_on, c.after.highlight_on) << c.name;
        EXPECT_EQ(list.highlighted, c.after.highlighted) << c.name;
        EXPECT_EQ(list.first_shown, c.after.first_shown) << c.name;
    }
}

TEST(ListStep, ANameWithoutItsNulIsRefused) {
    std::array<std::uint8_t, 64> name{};
    name[0] = 'A';
    EXPECT_EQ(*network_name_text(name), "A");
    // Overwrites every NUL in the 64 bytes, so the name has no end and must give an error instead
    // of a text running past the array.
    name.fill('x');
    ASSERT_FALSE(network_name_text(name).ok());
    EXPECT_EQ(network_name_text(name).error().text, name_without_end);
}

class ConnectionList : public ::testing::Test {
  protected:
    // Runs after the members below are built but before the test body, so the variable is set by
    // the time the body calls connection_found.
    void SetUp() override { setenv("ZELK_STEAM_OFF", "1", 1); }

    test::GameLog log;
    // The order of these members matters: port refers to store, and screen is built from port,
    // store and list.
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
};

TEST_F(ConnectionList, TwoKindsDownThreeTimesLightsTheSecond) {
    ASSERT_TRUE(*net::connection_found(store));
    store.connection_count = 2;  // the one table row twice: the list reads by index
    // One Down more than needed at least: with two rows the last index is 1, so the surplus
    // presses stay there and Return chooses 1.
    port.keys = {key_down, key_down, key_down, key_return};
    const auto chosen = choose_connection(screen);
    ASSERT_TRUE(chosen.ok()) << chosen.error().text;
    // The second row's record is empty: its name has its NUL, so the row draws.
    EXPECT_EQ(*chosen, std::optional<std::uint32_t>(1));
}

TEST_F(ConnectionList, RowsAreDrawnUnderTheCaptionTheLitOneBlinking) {
    ASSERT_TRUE(*net::connection_found(store));
    port.keys = {0};
    port.quit_when_out = true;
    ASSERT_TRUE(choose_connection(screen).ok());
    // Stops the test here if fewer calls were made, as the checks below index up to drawn[2].
    ASSERT_GE(port.drawn.size(), 3u);
    EXPECT_EQ(port.drawn[0].id, 334u);
    EXPECT_EQ(port.drawn[0].slot, 48u);
    EXPECT_EQ(port.drawn[0].x, 790);
    EXPECT_EQ(port.drawn[0].y, 111);
    // The line naming the keys, over the rows.
    EXPECT_EQ(port.drawn[1].slot, 15u);
    EXPECT_EQ(port.drawn[1].x, 10);
    EXPECT_EQ(port.drawn[1].y, 72);
    // The highlighted row between its marks, lit: the blink starts lit.
    EXPECT_EQ(port.drawn[2].bytes, "> " + std::string(net::tcp_ip_connection_name) + " <");
    EXPECT_EQ(port.drawn[2].slot, 21u);
    EXPECT_EQ(port.drawn[2].x, 400);
    EXPECT_EQ(port.drawn[2].y, 155);
    // The quit flag leaves with none and the highlight off.
    EXPECT_EQ(list.read()->highlight_on, 0u);
}

TEST_F(ConnectionList, ReturnWithTheHighlightOffChoosesNone) {
    ASSERT_TRUE(*net::connection_found(store));
    store.connection_count = 0;
    // On an empty list Down turns the highlight off, which leaves Return no row to choose.
    port.keys = {key_down, key_return};
    const auto chosen = choose_connection(screen);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(*chosen, std::nullopt);
    EXPECT_TRUE(port.keys.empty());  // Return ended the list, not the quit flag
    EXPECT_FALSE(port.quit_flag);
}

TEST_F(ConnectionList, AHiddenWindowDrawsNothingButKeysStillCount) {
    ASSERT_TRUE(*net::connection_found(store));
    // With no lock on the screen a pass draws nothing and counts no frame, yet Escape is still
    // read and ends the list.
    port.locks = false;
    port.keys = {key_escape};
    ASSERT_EQ(*choose_connection(screen), std::nullopt);
    EXPECT_TRUE(port.drawn.empty());
    EXPECT_EQ(port.frames, 0);
}

}  // namespace
}  // namespace zelk::menu::list_state
