/*
 * Checks the messages that are held on the screen, the edit mark on the lobby's text lines, and
 * the dimming and placing of the lobby items. Scripted keys go in through the fake port, which
 * records the sleeps, frames and draw calls that come out. A held message first runs through a
 * stay of 250 ms in which a key is dropped, and then either waits for a key or ends. The item
 * tests pass a drawer function to the net code, which joins its placing to the label boxes of the
 * menu.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "lobby_port.hpp"
#include "menu/net_screens/label_box.hpp"
#include "menu/net_screens/show_message.hpp"
#include "net/lobby/lobby_lines.hpp"

namespace zelk::menu::net_screens {
namespace {

// The members are declared in the order they depend on each other: the port refers to the store,
// and the screen to the port, the store and the list.
class LobbyMessages : public ::testing::Test {
  protected:
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
};

// Of five keys one remains, so four were read: the dropped one, two zeros and the one that ends
// it. The four frames are one for the stay and one for each of the three turns after it.
TEST_F(LobbyMessages, AKeyInTheFirstQuarterSecondDoesNotEndTheMessage) {
    // Running out of scripted keys would otherwise raise the quit flag, which could end the
    // message in place of a key.
    port.quit_when_out = false;
    // The first key waits through the 250 ms and is dropped; two empty turns; then the key that ends it.
    port.keys = {0x39, 0, 0, 0x1C, 0x1C};
    ASSERT_TRUE(hold_message(screen, 341).ok());
    EXPECT_EQ(port.keys.size(), 1u);
    EXPECT_EQ(port.frames, 4);
    EXPECT_EQ(std::accumulate(port.sleeps.begin(), port.sleeps.end(), 0u), 250u);
    // The stay is slept in slices of at most 10 ms, so at least 25 of them make up the 250.
    for (const std::uint32_t ms : port.sleeps) EXPECT_LE(ms, 10u);
    for (const test::DrawnCall& call : port.drawn) {
        EXPECT_EQ(call.id, 341u);
        EXPECT_EQ(call.slot, 37u);
        EXPECT_EQ(call.x, 400);
        EXPECT_EQ(call.y, 300);
    }
}

// A run that waits for no key shows the message through its stay and goes on: the key that came
// in the stay is dropped, the later ones stay for whoever reads keys next.
TEST_F(LobbyMessages, AMessageThatWaitsForNoKeyEndsAfterItsStay) {
    port.quit_when_out = false;
    port.keys = {0x39, 0x1C, 0x1C};
    ASSERT_TRUE(hold_message(screen, 341, MessageEnd::AfterItsStay).ok());
    EXPECT_EQ(port.keys.size(), 2u);
    EXPECT_EQ(port.frames, 1);
    EXPECT_EQ(std::accumulate(port.sleeps.begin(), port.sleeps.end(), 0u), 250u);
    // Leaves only the second message's calls to count. The keys are kept on purpose: that message
    // drops one of the two left over.
    port.drawn.clear();
    ASSERT_TRUE(show_port_in_use(screen, 47624, MessageEnd::AfterItsStay).ok());
    EXPECT_EQ(port.keys.size(), 1u);
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].bytes, "The port 47624 is in use by another program.");
}

// The quit flag is looked at before the first frame, and leaving for it counts as success, not as
// an error.
TEST_F(LobbyMessages, WithTheQuitFlagSetNothingIsDrawn) {
    port.quit_flag = true;
    port.keys = {0x1C};
    ASSERT_TRUE(hold_message(screen, 340).ok());
    ASSERT_TRUE(show_port_in_use(screen, 47624).ok());
    EXPECT_TRUE(port.drawn.empty());
    EXPECT_EQ(port.frames, 0);
}

TEST_F(LobbyMessages, ThePortMessageCarriesThePort) {
    port.quit_when_out = false;
    // The zero is taken during the stay, and the second key ends the message.
    port.keys = {0, 0x1C};
    ASSERT_TRUE(show_port_in_use(screen, 47624).ok());
    ASSERT_FALSE(port.drawn.empty());
    EXPECT_EQ(port.drawn[0].kind, test::DrawnCall::message);
    EXPECT_EQ(port.drawn[0].bytes, "The port 47624 is in use by another program.");

    // Only the first pair of braces is replaced. A text without braces stays as it is, so a
    // translation that leaves out the number still shows.
    EXPECT_EQ(port_message_text("port {} and {}", 0), "port 0 and {}");
    EXPECT_EQ(port_message_text("Port busy.", 47624), "Port busy.");
    EXPECT_EQ(port_message_text("{}", 65535), "65535");
}

TEST_F(LobbyMessages, TheReplayNotSavedMessageIsHeldLikeTheOthers) {
    port.quit_when_out = false;
    // A key in the first 250 ms is dropped; the next ends the message.
    port.keys = {0x1C, 0, 0x1C};
    ASSERT_TRUE(show_replay_not_saved(screen).ok());
    EXPECT_TRUE(port.keys.empty());
    ASSERT_FALSE(port.drawn.empty());
    for (const test::DrawnCall& call : port.drawn) {
        EXPECT_EQ(call.kind, test::DrawnCall::message);
        EXPECT_EQ(call.bytes, "#8409");
    }
    EXPECT_EQ(std::accumulate(port.sleeps.begin(), port.sleeps.end(), 0u), 250u);
}

// The mark needs both an active entry and row 3; each of the other two cases fails one of these
// conditions.
TEST_F(LobbyMessages, ALineCarriesTheEditMarkOnlyWhileTheChatEntryIsEdited) {
    const struct {
        std::int32_t active;
        std::uint32_t row;
        const char* shown;
        bool stamped;
    } cases[] = {{1, 3, "hello_", true}, {0, 3, "hello", false}, {1, 2, "hello", false}};
    for (const auto& c : cases) {
        port.drawn.clear();
        // The stamp stays set until it is cleared, so without this the first case's value would
        // make the later cases fail.
        port.text_entry_y.reset();
        store.text_edit_b.write()->active = c.active;
        store.text_edit_b.write()->row = c.row;
        const auto next = net::draw_lobby_line(port, store, "hello", 200);
        ASSERT_TRUE(next.ok());
        // A line moves the next one down by 30: from 200 to 230.
        EXPECT_EQ(*next, 230);
        ASSERT_EQ(port.drawn.size(), 1u);
        EXPECT_EQ(port.drawn[0].bytes, c.shown);
        EXPECT_EQ(port.drawn[0].slot, 15u);
        EXPECT_EQ(port.drawn[0].x, 10);
        EXPECT_EQ(port.text_entry_y.has_value(), c.stamped) << c.shown;
    }
    // The buffer still holds the first case's text after two further lines, so a line without the
    // mark does not write to it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(port.buffer.read()->data())), "hello_");
}

TEST_F(LobbyMessages, ItemsAreDimmedByThePlayersState) {
    using net::lobby_item_dimmed;
    constexpr std::uint8_t ready = net::player_flags::ready, hosts = net::player_flags::hosts;
    // Being ready dims items 1 and 2 but not item 0, which is dimmed for the posted player who is
    // not ready. Item 6 is open to the host only, and item 7 is dimmed for a host who is ready.
    const struct {
        std::uint8_t flags;
        bool posted;
        std::uint32_t item;
        bool dimmed;
    } cases[] = {
        {ready, false, 1, true},         {ready, false, 2, true},  {0, false, 1, false},
        {0, true, 0, true},              {ready, false, 0, false}, {0, false, 6, true},
        {hosts, false, 6, false},        {hosts | ready, false, 7, true},
        {hosts | ready, true, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lobby_item_dimmed(c.flags, c.posted, c.item), c.dimmed) << int(c.flags) << " item " << c.item;
}

TEST_F(LobbyMessages, ItemsStandFromTheRightEdge) {
    port.widths[600] = 90;
    port.widths[601] = 50;
    (*store.own_record.lock())[0] = net::player_flags::ready;
    // The net code works out the dimming and passes it as the marked argument; the drawer adds the
    // right-edge layout and returns the label's width, from which the next item's place follows.
    const net::LobbyLabelDrawer drawer = [&](strings::TextId label, bool marked, std::int32_t x, std::int32_t y,
                                             std::uint32_t item) {
        return draw_label_box(screen, store.text_edit_b, LabelBox{label, true, marked, x, y, item});
    };
    // Each item returns the right edge for its left neighbour. The 76 is two box caps of 34 and a
    // gap of 8, so a label 90 wide leads from 784 to 618.
    const auto second = net::draw_lobby_item(store, drawer, 600, 1, 784, 500);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(*second, 784 - 90 - 76);
    ASSERT_TRUE(net::draw_lobby_item(store, drawer, 601, 3, *second, 500).ok());
    // Item 1 is dimmed (the player is ready), item 3 is not.
    const auto marked = port.texts_at(33);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].id, 600u);
    // A label is centred half its width and one cap in from the right edge: 784 - 45 - 34 = 705.
    EXPECT_EQ(marked[0].x, 784 - 45 - 34);
    ASSERT_EQ(port.texts_at(27).size(), 1u);
    EXPECT_EQ(port.texts_at(27)[0].x, 618 - 25 - 34);
}

}  // namespace
}  // namespace zelk::menu::net_screens
