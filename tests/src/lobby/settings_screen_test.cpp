/*
 * Drives the network settings screen with scripted keys and checks the store, the kept host
 * password and the texts of the last frame, along with the number parsing, label boxes and
 * backdrop it is built from. A run ends at Escape, at the leave item or when the scripted keys run
 * out, which raises the quit flag; ending a script without Escape therefore leaves an open entry
 * visible in its last frame. The store and the recorded draw calls carry over between runs of one
 * test, while the highlight starts at the first item each time.
 */
#include "menu/net_screens/settings_screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "lobby_port.hpp"
#include "menu/net_screens/backdrop.hpp"
#include "menu/net_screens/label_box.hpp"
#include "net/connection_list.hpp"
#include "net/kept_passwords.hpp"
#include "settings/parse_number.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::menu::net_screens {
namespace {

using test::DrawnCall;
using test::LobbyPort;

constexpr std::uint8_t esc = 0x01, ret = 0x1C, up = 0x66, down = 0x6B, del = 0x6E, typed = test::type_next_text;

// Zero-fills the 64 bytes before copying, so a text of up to 63 characters keeps a NUL behind it.
std::array<std::uint8_t, 64> settings_text(std::string_view text) {
    std::array<std::uint8_t, 64> bytes{};
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

TEST(SettingsNumbers, TypedNumbersAreReadLikeTheSettingsText) {
    // Reading stops at the first character that does not fit. A dollar sign or a small 0x starts a
    // hexadecimal number, but a capital X does not, so "0X10" stops after its 0. Numbers wrap at
    // 32 bits: 4,294,967,297 is 2 to the 32nd plus 1 and gives 1.
    const struct {
        std::string_view text;
        std::uint32_t value;
    } cases[] = {
        {"12abc", 12}, {"$ff", 255}, {"0X10", 0}, {"-", 0}, {"", 0}, {"0x5", 5}, {"$A", 10},
        {"-3", static_cast<std::uint32_t>(-3)}, {"+7", 7}, {"4294967297", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(settings::parse_number(settings_text(c.text)), c.value) << c.text;
}

TEST(SettingsNumbersDeathTest, SixtyFourDigitsHaveNoEnd) {
    // A digit in each of the 64 bytes leaves no room for the ending NUL.
    std::array<std::uint8_t, 64> digits;
    digits.fill('7');
    // The refusal ends the program with code 1 ("settings::parse_number refused: a settings text without its NUL").
    EXPECT_EXIT(settings::parse_number(digits), ::testing::ExitedWithCode(1), "");
}

// The player count is held between 2 and 8, or 4 when the second argument is 2. It is compared as
// a signed number, so -3 becomes 2; the port is compared as unsigned, so -1 is a huge number and
// becomes 65,535. Port 0 is let through.
TEST(SettingsNumbers, MostPlayersAndThePortStayWithinTheirBounds) {
    const auto typed_number = [](std::string_view text) { return settings::parse_number(settings_text(text)); };
    EXPECT_EQ(most_players_from(typed_number("1"), 0), 2u);
    EXPECT_EQ(most_players_from(typed_number("-3"), 0), 2u);
    EXPECT_EQ(most_players_from(typed_number("12"), 0), 8u);
    EXPECT_EQ(most_players_from(typed_number("12"), 2), 4u);
    EXPECT_EQ(most_players_from(typed_number("$A"), 0), 8u);
    EXPECT_EQ(most_players_from(typed_number("0x5"), 0), 5u);
    EXPECT_EQ(port_from(typed_number("70000")), 65535u);
    EXPECT_EQ(port_from(typed_number("-1")), 65535u);
    EXPECT_EQ(port_from(typed_number("0")), 0u);
}

// The settings screen over a fresh store, its keys scripted; the log in a folder of its own.
class SettingsScreen : public ::testing::Test {
  protected:
    // The host password is kept outside the store, so it is cleared before and after each test.
    void SetUp() override {
        setenv("ZELK_STEAM_OFF", "1", 1);
        net::set_host_password({}, 0);
    }
    void TearDown() override { net::set_host_password({}, 0); }

    Status run(std::initializer_list<std::uint8_t> keys) {
        port.keys.assign(keys.begin(), keys.end());
        // A previous run that used up its keys has left the quit flag raised, and the next one
        // would end at once.
        port.quit_flag = false;
        return settings_screen(screen);
    }
    // The value texts (slot 24) drawn on an item's value line in the last frame.
    std::string last_value(std::uint32_t item) {
        // Items are 62 apart from 146, with the value 32 below its item: item 4 starts at 394 and
        // its value is at 426.
        const std::int32_t y = 146 + 62 * static_cast<std::int32_t>(item) + 32;
        std::string found;
        // Goes on past the first match, because the record covers many frames and the newest text
        // is wanted.
        for (const DrawnCall& call : port.texts_at(24))
            if (call.y == y && call.x == 400) found = call.bytes;
        return found;
    }

    test::GameLog log;
    net::NetStore store;
    LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
};

// The role starts at 2, whose title would be 332. Title 354 shows that the role is already back to
// 0 when the backdrop is drawn.
TEST_F(SettingsScreen, TheOpeningShowsTheSettingsTitleAndClosesTheNetworkAgain) {
    net::store::set_role(store, 2);
    ASSERT_TRUE(run({esc}).ok());
    EXPECT_EQ(port.loaded, "files\\d\\gfx\\chatzone.pcx");
    ASSERT_FALSE(port.drawn.empty());
    const DrawnCall& title = port.drawn.front();
    EXPECT_EQ(title.id, 354u);
    EXPECT_EQ(title.slot, 45u);
    EXPECT_EQ(title.x, 790);
    EXPECT_EQ(title.y, 47);
    EXPECT_EQ(net::store::role(store), 0);
    EXPECT_EQ(store.race_networked.load(), 0);
    EXPECT_EQ(*store.session.lock(), nullptr);
    EXPECT_EQ(list.read()->highlight_on, 0u);
    // The chosen connection was never one of this machine's: it is cleared.
    EXPECT_EQ(test::field_text(store.chosen_connection_name), "");

    // A session still open shows the networked title, then is closed.
    store.race_networked = 1;
    port.drawn.clear();
    ASSERT_TRUE(run({esc}).ok());
    EXPECT_EQ(port.drawn.front().id, 346u);
    EXPECT_EQ(store.race_networked.load(), 0);
}

TEST_F(SettingsScreen, TheConnectionItemListsTheKindsAndKeepsTheOneChosen) {
    // The first Return opens the list of connection kinds, the second takes the one highlighted,
    // and Escape leaves the screen.
    ASSERT_TRUE(run({ret, ret, esc}).ok());
    EXPECT_EQ(test::field_text(store.chosen_connection_name), net::tcp_ip_connection_name);
    EXPECT_EQ(*store.session.lock(), nullptr);  // closed again after the choice
    EXPECT_EQ(last_value(0), net::tcp_ip_connection_name);
}

TEST_F(SettingsScreen, NumbersTypedAreKeptWithinTheirBounds) {
    port.typing = {"70000", "12"};
    // Four steps down reach the port, item 4, and two up reach the player count, item 2. Each
    // Return pair opens and closes an entry, and the bounds are applied to what is stored: 70,000
    // becomes 65,535 and 12 becomes 8.
    ASSERT_TRUE(run({down, down, down, down, ret, typed, ret, up, up, ret, typed, ret, esc}).ok());
    EXPECT_EQ(net::store::port(store), 65535u);
    EXPECT_EQ(net::store::most_players(store), 8u);

    // A stored port of 0 stands for the default, so the entry opens with the digits 47624 and not
    // with 0.
    net::store::set_port(store, 0);
    port.drawn.clear();
    ASSERT_TRUE(run({down, down, down, down, ret, 0x30}).ok());
    // The default port is shown and edited from its digits, with the edit mark and the line's place.
    EXPECT_EQ(last_value(4), "47624_");
    EXPECT_EQ(port.text_entry_y, std::optional<std::int32_t>(394));
}

TEST_F(SettingsScreen, AnEmptiedSessionNameGetsItsTextBackAnEmptiedHostAddressStaysEmpty) {
    // The lengths count the NUL, which a string view made from the literal alone would drop.
    ASSERT_TRUE(net::store::session_name(store).write_at(0, std::string_view("Rally\0", 6), "test").ok());
    ASSERT_TRUE(net::store::host_address(store).write_at(0, std::string_view("10.0.0.2\0", 9), "test").ok());
    // One press of the delete key empties the whole entry. Item 1 is the session name and item 3
    // the host address, and both are closed with Return on an empty text.
    ASSERT_TRUE(run({down, ret, del, ret, down, down, ret, del, ret, esc}).ok());
    EXPECT_EQ(test::field_text(net::store::session_name(store)), "Rally");
    EXPECT_EQ(test::field_text(net::store::host_address(store)), "");
    EXPECT_EQ(last_value(3), "(none)");
}

TEST_F(SettingsScreen, ThePasswordItemStartsEmptyEscapeKeepsTheOldOneReturnOnEmptySetsNone) {
    const std::string_view old = "secret";
    net::set_host_password(std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size()), old.size());
    ASSERT_TRUE(run({down, down, down, down, down, ret, 0x30}).ok());
    EXPECT_EQ(last_value(5), "_");  // no stars, the edit mark

    port.drawn.clear();
    // Escape here closes the password entry and not the screen, so the further key gives a turn in
    // which the item shows its value again.
    ASSERT_TRUE(run({down, down, down, down, down, ret, esc, 0x30}).ok());
    const auto kept = net::host_password_key();
    ASSERT_TRUE(kept);
    // What is kept is a salt and a key stretched from the password, so the old password is checked
    // by stretching it again with the same salt.
    EXPECT_EQ(kept->key, net::password::stretch_key(kept->salt, std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size())));
    EXPECT_EQ(last_value(5), "********") << "eight stars for a kept key, whatever its length";

    port.drawn.clear();
    // Return straight after opening confirms the empty entry, which removes the password. This
    // differs from Escape, which leaves it alone.
    ASSERT_TRUE(run({down, down, down, down, down, ret, ret, 0x30}).ok());
    EXPECT_FALSE(net::host_password_key());
    EXPECT_EQ(last_value(5), "(none)");
}

// There are seven items, 0 to 6, so eight steps down stop at 6 and do not go round to the first.
TEST_F(SettingsScreen, TheHighlightStopsAtTheFirstAndLastItems) {
    ASSERT_TRUE(run({up}).ok());
    EXPECT_EQ(list.read()->highlighted, 0u);
    ASSERT_TRUE(run({down, down, down, down, down, down, down, down}).ok());
    EXPECT_EQ(list.read()->highlighted, 6u);
    // Return on the leave item leaves.
    port.quit_flag = false;
    // Six steps reach the leave item. The key after Return must stay unread, which proves that
    // Return ended the screen and not the end of the script.
    port.keys = {down, down, down, down, down, down, ret, down};
    ASSERT_TRUE(settings_screen(screen).ok());
    EXPECT_EQ(port.keys.size(), 1u);
}

// Only the first key passed on is checked, so what happens with Escape is left open.
TEST_F(SettingsScreen, KeysItDoesNotTakeGoToTheCommonScreenKeys) {
    ASSERT_TRUE(run({0x52, esc}).ok());
    ASSERT_FALSE(port.common_keys.empty());
    EXPECT_EQ(port.common_keys.front(), 0x52);
}

TEST_F(SettingsScreen, TheLeaveItemIsLaidFromTheRightEdge) {
    port.widths[leave_text] = 40;
    ASSERT_TRUE(draw_leave_item(screen).ok());
    const auto glyphs = port.glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    // The pieces are drawn from right to left: the right cap, two middle pieces 32 apart, and the
    // left cap 34 further on. A label 40 wide needs two middle pieces because one covers only 32.
    const std::pair<std::uint32_t, std::int32_t> expected[] = {{19, 751}, {18, 719}, {18, 687}, {17, 653}};
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        EXPECT_EQ(glyphs[k].id, expected[k].first) << k;
        EXPECT_EQ(glyphs[k].x, expected[k].second) << k;
        EXPECT_EQ(glyphs[k].y, 541) << k;
    }
    ASSERT_EQ(port.texts_at(29).size(), 1u);
    EXPECT_EQ(port.texts_at(29)[0].x, 739);
}

// A width of 0 is an error of its own and not an empty box.
TEST_F(SettingsScreen, ALeaveItemOfNoWidthIsRefused) {
    port.widths[leave_text] = 0;
    const Status drawn = draw_leave_item(screen);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, leave_without_width);
}

TEST_F(SettingsScreen, ACentredBoxAndItsLitLabel) {
    port.widths[500] = 50;
    *list.write() = ListState{1, 2, 0, 3, 0};  // item 2 lit, in the blink's lit phase
    // The label is 50 wide around x 400, so it runs from 375 to 425. The left cap starts 34 before
    // it at 341, middle pieces stand at 375 and 407, and the right cap at 425 overlaps the second
    // of them.
    const auto width = draw_label_box(screen, store.text_edit_a, LabelBox{500, false, false, 400, 100, 2});
    ASSERT_TRUE(width.ok());
    EXPECT_EQ(*width, 50);
    const auto glyphs = port.glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0].x, 341);
    EXPECT_EQ(glyphs[1].x, 375);
    EXPECT_EQ(glyphs[2].x, 407);
    EXPECT_EQ(glyphs[3].x, 425);
    EXPECT_EQ(port.texts_at(21).size(), 1u);
    // The highlighted item's box has the lit caps, in either phase of the blink.
    EXPECT_EQ(glyphs[0].id, glyph_lit_left_cap);
    EXPECT_EQ(glyphs[1].id, glyph_middle);
    EXPECT_EQ(glyphs[3].id, glyph_lit_right_cap);
    // In the unlit phase the label is plain; marked, it is always the marked slot.
    port.drawn.clear();
    // Moves the clock into the blink's unlit phase. The label changes from slot 21 to slot 27,
    // while the caps stay lit because they follow the highlight alone.
    list.write()->now_tick = 8;
    ASSERT_TRUE(draw_label_box(screen, store.text_edit_a, LabelBox{500, false, false, 400, 100, 2}).ok());
    EXPECT_EQ(port.texts_at(27).size(), 1u);
    EXPECT_EQ(port.glyphs()[0].id, glyph_lit_left_cap);
    // Another item's box keeps the plain caps.
    port.drawn.clear();
    ASSERT_TRUE(draw_label_box(screen, store.text_edit_a, LabelBox{500, false, false, 400, 100, 1}).ok());
    EXPECT_EQ(port.glyphs()[0].id, glyph_left_cap);
    EXPECT_EQ(port.glyphs()[3].id, glyph_right_cap);
    port.drawn.clear();
    ASSERT_TRUE(draw_label_box(screen, store.text_edit_a, LabelBox{500, true, true, 400, 100, 2}).ok());
    // Laid from the right edge, the box starts a label and two caps of 34 before x: 400 - 50 - 68
    // = 282. The marked label takes slot 33 even though item 2 is highlighted.
    EXPECT_EQ(port.glyphs()[0].x, 400 - 50 - 68);
    ASSERT_EQ(port.texts_at(33).size(), 1u);
    EXPECT_EQ(port.texts_at(33)[0].x, 400 - 25 - 34);
}

// An open networked session overrides the role: role 1 has title 331 without one and 346 with one.
// Roles 2 and 3 share a title.
TEST(LobbyBackdrop, TheTitleFollowsTheRoleAndANetworkedSession) {
    EXPECT_EQ(backdrop_title(0, false), 354u);
    EXPECT_EQ(backdrop_title(1, false), 331u);
    EXPECT_EQ(backdrop_title(2, false), 332u);
    EXPECT_EQ(backdrop_title(3, false), 332u);
    EXPECT_EQ(backdrop_title(1, true), 346u);
}

// The refusal comes before a frame is shown, so the screen keeps what it had.
TEST(LobbyBackdrop, WithoutAPictureBufferItIsRefused) {
    net::NetStore store;
    LobbyPort port{store};
    port.has_buffer = false;
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    const Status shown = show_lobby_backdrop(screen);
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error().text, "no picture buffer");
    EXPECT_EQ(port.frames, 0);
}

}  // namespace
}  // namespace zelk::menu::net_screens
