/*
 * Checks the lobby's buttons from pure rules to drawn screen. A ButtonView decides which buttons
 * are offered, button_key turns a key into a new index and a KeyAsk, and press_menu_button carries
 * out a press through the LobbyCalls it is given. The indexes used throughout are 0 ready, 1 car,
 * 2 course, 3 chat, 4 settings, 5 save replay, 6 computer cars and 7 start mode. The menu tests
 * share one fixture, whose stubs log the loops run and whose store holds the own record that the
 * choices change.
 */
#include <gtest/gtest.h>

#include "lobby_port.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/net_screens/lobby_buttons.hpp"
#include "menu/net_screens/lobby_loop.hpp"
#include "net/store.hpp"

namespace zelk::menu::net_screens {
namespace {

using namespace lobby_key;
constexpr std::uint8_t lobby_ready = net::player_flags::ready, lobby_host = net::player_flags::hosts;

// Gathers the indexes in rising order, so the expected lists must be sorted too.
std::vector<std::uint32_t> offered_buttons(const ButtonView& view) {
    std::vector<std::uint32_t> offered;
    const auto faces = button_faces(view);
    for (std::uint32_t b = 0; b < faces.size(); ++b)
        if (faces[b].offered) offered.push_back(b);
    return offered;
}

// A view's values are, in order, the own player flags, whether the player became host, whether
// there is a replay, whether the result is posted, and the number of computer cars. Those left out
// of a case are zero or false.
TEST(LobbyButtons, TheButtonsOfferedFollowTheFlags) {
    struct Case {
        ButtonView view;
        std::vector<std::uint32_t> offered;
    };
    const Case cases[] = {
        {{0, false, false, false}, {0, 1, 3, 4}},                  // a joiner before it became host
        {{0, true, false, false}, {0, 1, 2, 3, 4}},               // the course once it became host
        {{lobby_host, true, true, false}, {0, 1, 2, 3, 4, 5, 6, 7}},  // the host with a replay
    };
    for (const Case& c : cases) EXPECT_EQ(offered_buttons(c.view), c.offered);
    EXPECT_EQ(button_faces({lobby_ready}).at(0).text, not_ready_text);
    EXPECT_EQ(button_faces({0}).at(0).text, ready_text);
}

// Buttons are numbered from the right, so Left raises the index and Right lowers it. Buttons 0 to
// 3 form the lower row and 4 to 7 the upper one. Ones not offered are skipped: Left from 1 lands
// on 3 when the course, 2, is missing. At the end of a row the index stays, as in 5, 6, 7, 7.
TEST(LobbyButtons, TheArrowKeysMoveAmongTheOfferedButtons) {
    struct Case {
        const char* what;
        ButtonView view;
        std::uint32_t from;
        std::vector<std::uint8_t> keys;
        std::vector<std::uint32_t> through;
    };
    const Case cases[] = {
        {"a joiner goes from the car straight to the chat", {0, false}, 1, {left}, {3}},
        {"a host with a replay walks the upper row and stays on start mode",
         {lobby_host, true, true}, 4, {left, left, left, left}, {5, 6, 7, 7}},
        {"a player neither host nor with a replay stays on settings", {0, false}, 4, {left, right}, {4, 4}},
        {"Right from the car stays while the result is posted", {0, false, false, true}, 1, {right, right}, {1, 1}},
        {"Right from ready stays there without a result", {0, true}, 0, {right}, {0}},
        {"Up and Down go between the rows", {0, true}, 1, {up, down}, {4, 3}},
        {"a ready player goes only between ready and chat", {lobby_ready, true}, 3, {right, left}, {0, 3}},
    };
    for (const Case& c : cases) {
        std::uint32_t at = c.from;
        std::vector<std::uint32_t> through;
        for (const std::uint8_t key : c.keys) {
            const KeyOutcome outcome = button_key(c.view, at, key);
            // Each key starts from where the one before it ended, and a press that moves nothing
            // is recorded as well.
            at = outcome.index;
            through.push_back(at);
        }
        EXPECT_EQ(through, c.through) << c.what;
    }
}

TEST(LobbyButtons, KeysTheButtonsDoNotTakeGoToTheCommonKeys) {
    // For a ready player Up is not a button key at all, so it is passed on with the index
    // unchanged. That differs from Unmoved below, where the key is taken but the upper row has
    // nothing above it.
    EXPECT_EQ(button_key({lobby_ready}, 3, up).ask, KeyAsk::Common);
    EXPECT_EQ(button_key({lobby_ready}, 3, up).index, 3u);
    EXPECT_EQ(button_key({0}, 3, 0).ask, KeyAsk::Common);
    EXPECT_EQ(button_key({0}, 3, 0x13).ask, KeyAsk::Common);
    EXPECT_EQ(button_key({0}, 3, tab).ask, KeyAsk::Tab);
    EXPECT_EQ(button_key({0}, 3, escape).ask, KeyAsk::Leave);
    EXPECT_EQ(button_key({0}, 2, enter).ask, KeyAsk::Press);
    EXPECT_EQ(button_key({0}, 1, up).ask, KeyAsk::Moved);
    EXPECT_EQ(button_key({0}, 4, up).ask, KeyAsk::Unmoved);
}

TEST(LobbyButtons, TheComputerCarsCountRoundAndTheReadyButtonToggles) {
    std::uint8_t byte5 = 0x11;  // the course option and arcade start kept throughout
    std::vector<std::uint32_t> counts;
    for (int press = 0; press < 8; ++press) {
        // The count sits in bits 1 to 3, so a step adds 2 to the byte: 0x11 becomes 0x13 for one
        // car. After seven cars, 0x1F, it must go back to 0x11 without carrying into bit 4.
        byte5 = next_computer_cars_byte(byte5);
        counts.push_back((byte5 >> 1) & 7);
        EXPECT_EQ(byte5 & 0x11, 0x11);
    }
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 0}));
    // The label's text id is bots_text plus the count, so the texts for 0 to 7 cars must have
    // consecutive ids.
    EXPECT_EQ(button_faces({lobby_host, false, false, false, 7}).at(6).text, bots_text + 7);
    EXPECT_EQ(button_faces({lobby_host, false, false, false, 0}).at(6).text, bots_text);
    // Start mode is bit 4 alone; the low bits, with the course option and the car count, come
    // through unchanged.
    EXPECT_EQ(toggled_start_mode_byte(0x03), 0x13);

    // 0x16 has bits 1, 2 and 4 set. Setting ready, bit 0, clears bits 1 and 2 and keeps bit 4,
    // giving 0x11; the second toggle takes away only bit 0.
    EXPECT_EQ(toggled_ready_flags(0x16), 0x11);  // in a race and back cleared, ready set
    EXPECT_EQ(toggled_ready_flags(0x11), 0x10);
}

TEST(LobbyButtons, BothRowsAreDrawnFromTheRightEdge) {
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    (*store.own_record.lock())[0] = 0;
    ASSERT_TRUE(draw_lobby_buttons(screen).ok());
    std::vector<std::uint32_t> lower, upper;
    for (const test::DrawnCall& call : port.drawn) {
        // Only texts drawn by id are sorted into rows. A text up to 10 above lower_row_y still
        // counts as lower, and within a row the order of drawing is kept.
        if (call.kind != test::DrawnCall::text_id) continue;
        (call.y >= lower_row_y - 10 ? lower : upper).push_back(call.id);
    }
    EXPECT_EQ(lower, (std::vector<std::uint32_t>{ready_text, car_text, chat_text}));
    EXPECT_EQ(upper, (std::vector<std::uint32_t>{settings_text}));
}

// Return on the buttons that open menu screens, over stub screens: what each writes into the own
// record, what Escape from the screen keeps, and the backdrop after each.
class LobbyMenuButtons : public ::testing::Test {
  protected:
    // The stubs answer with values unlike those the record starts with, so a write shows. The car
    // pair goes to bytes 1 and 2, the course pair to byte 4 and bit 0 of byte 5.
    LobbyMenuButtons() {
        calls.run_menu_loop = [this](std::uint8_t loop) -> Result<bool> {
            loops.push_back(loop);
            return left_with_escape;
        };
        calls.front_end_car = [] { return std::array<std::uint8_t, 2>{12, 2}; };
        calls.chosen_course = [] { return Result<std::array<std::uint8_t, 2>>(std::array<std::uint8_t, 2>{33, 1}); };
        calls.blank_option_items = [this]() -> Status {
            // A 0 in the log marks the blanking, so its place relative to the menu loops can be
            // checked.
            loops.push_back(0);
            return ok();
        };
        calls.save_last_replay = [this]() -> Result<std::uint8_t> { return replay_answer; };
        auto record = store.own_record.lock();
        (*record)[1] = 3;
        (*record)[2] = 0;
        (*record)[4] = 41;
        (*record)[5] = 0x0E;  // seven computer cars, no course option
    }
    // Counts loads of the backdrop picture since the fixture was built, so the expected numbers
    // add up over a test's presses.
    int backdrops() const {
        int shown = 0;
        for (const std::string& path : port.loaded_paths) shown += path.find("chatzone") != std::string::npos;
        return shown;
    }
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    LobbyCalls calls;
    std::vector<std::uint8_t> loops;
    bool left_with_escape = false;
    std::uint8_t replay_answer = 0;
};

TEST_F(LobbyMenuButtons, TheCarAndCourseChoicesGoIntoTheOwnRecordUnlessLeftWithEscape) {
    ASSERT_TRUE(press_menu_button(screen, calls, 1).value());
    ASSERT_TRUE(press_menu_button(screen, calls, 2).value());
    EXPECT_EQ(loops, (std::vector<std::uint8_t>{car_choice_loop, course_choice_loop}));
    // A copy taken after the first two presses, kept to compare with the whole record once Escape
    // has been used.
    net::PlayerRecord record = *store.own_record.lock();
    EXPECT_EQ(record[1], 12);
    EXPECT_EQ(record[2], 2);
    EXPECT_EQ(record[4], 33);
    EXPECT_EQ(record[5], 0x0F);  // the course option joins the computer cars
    EXPECT_EQ(backdrops(), 2);

    left_with_escape = true;
    // New values again, since repeating the old ones would hide a write made despite Escape.
    calls.front_end_car = [] { return std::array<std::uint8_t, 2>{20, 0}; };
    calls.chosen_course = [] { return Result<std::array<std::uint8_t, 2>>(std::array<std::uint8_t, 2>{44, 0}); };
    ASSERT_TRUE(press_menu_button(screen, calls, 1).value());
    ASSERT_TRUE(press_menu_button(screen, calls, 2).value());
    EXPECT_EQ(*store.own_record.lock(), record);
    // The backdrop is loaded again after Escape too: two more presses take the count from 2 to 4.
    EXPECT_EQ(backdrops(), 4);
}

TEST_F(LobbyMenuButtons, TheSettingsBlankTheOptionItemsFirst) {
    ASSERT_TRUE(press_menu_button(screen, calls, 4).value());
    EXPECT_EQ(loops, (std::vector<std::uint8_t>{0, in_game_options_loop}));
    EXPECT_EQ(backdrops(), 1);
    // A failed blanking must end the press and hand its own error to the caller.
    calls.blank_option_items = [] { return Status(Error::bad_input("an item past the in-game options")); };
    EXPECT_EQ(press_menu_button(screen, calls, 4).error().text, "an item past the in-game options");
}

TEST_F(LobbyMenuButtons, SaveReplayRunsOnlyWithAReplayAndTellsWhenItWasNotSaved) {
    EXPECT_FALSE(press_menu_button(screen, calls, 5).value());
    EXPECT_EQ(backdrops(), 0);
    net::store::set_replay_available(store, 1);
    ASSERT_TRUE(press_menu_button(screen, calls, 5).value());
    EXPECT_EQ(backdrops(), 1);
    EXPECT_TRUE(port.drawn.empty() || port.drawn.back().kind != test::DrawnCall::message);

    // An answer of 1 means the replay was not saved. This press then shows a message and loads the
    // backdrop twice, taking the count from 1 to 3.
    replay_answer = 1;
    port.quit_when_out = false;
    port.keys = {0, 0x1C};
    ASSERT_TRUE(press_menu_button(screen, calls, 5).value());
    EXPECT_EQ(backdrops(), 3);
    bool told = false;
    // Looks through all the calls, as the message need not be the last thing drawn.
    for (const test::DrawnCall& call : port.drawn) told |= call.kind == test::DrawnCall::message && call.bytes == "#8409";
    EXPECT_TRUE(told);
}

TEST_F(LobbyMenuButtons, ALobbyWithoutTheMenuScreensLeavesTheButtonsBe) {
    // None of the calls is set here, so a press must answer false and leave the screen as it is.
    const LobbyCalls none;
    for (const std::uint32_t button : {1u, 2u, 4u, 5u}) EXPECT_FALSE(press_menu_button(screen, none, button).value());
    EXPECT_EQ(backdrops(), 0);
}

}  // namespace
}  // namespace zelk::menu::net_screens
