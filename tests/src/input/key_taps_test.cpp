// A key pressed and let go between two passes of the input thread (a tap far shorter than its
// 20 ms) is read down at the next pass, once, and the button it is kept for the race until taken;
// a key held across passes is one press.
#include <gtest/gtest.h>

#include "input/device_command.hpp"
#include "input/store.hpp"

namespace zelk {
namespace {

// Player 0 on the keyboard alone, its twelve keys bound to codes 1..12: the pause key (the word's
// bit 6) is code 11.
struct KeyboardPlayer {
    input::InputStore store;
    static constexpr std::uint8_t pause_key = 11;
    static constexpr std::uint32_t pause_bit = 0x40;
    KeyboardPlayer() {
        store.players[0].enabled = 1;
        store.players[0].bindings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    // As the window follows a key's events: down marks it tapped for both readers, up clears it.
    void down(std::uint8_t key) {
        store.key_state[key] = 0xFF;
        store.key_taps[key] = 1;
        store.reading_taps[key] = 1;
    }
    void up(std::uint8_t key) { store.key_state[key] = 0; }
    // One pass of the thread: the player's state word's buttons.
    std::uint32_t pass() {
        const Status done = input::device_command(store, {});
        EXPECT_TRUE(done.ok()) << (done.ok() ? "" : done.error().text);
        return input::state_words(store.players[0]).word & 0xFF;
    }
    std::uint32_t taken() { return input::take_pressed_buttons(store.players[0]); }
};

TEST(KeyTaps, AKeyPressedAndLetGoBetweenTwoPassesIsReadDownAtTheNextOnce) {
    KeyboardPlayer player;
    EXPECT_EQ(player.pass(), 0u);
    player.down(KeyboardPlayer::pause_key);
    player.up(KeyboardPlayer::pause_key);
    EXPECT_EQ(player.pass(), KeyboardPlayer::pause_bit) << "the tap, up again by the pass";
    EXPECT_EQ(player.pass(), 0u) << "read once";
    EXPECT_EQ(player.taken(), KeyboardPlayer::pause_bit) << "kept for the race past the pass after";
    EXPECT_EQ(player.taken(), 0u) << "taken once";
}

TEST(KeyTaps, AHeldKeyIsOnePressAndEachNewPressAnother) {
    KeyboardPlayer player;
    player.down(KeyboardPlayer::pause_key);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(player.pass(), KeyboardPlayer::pause_bit) << "held, pass " << k;
    EXPECT_EQ(player.taken(), KeyboardPlayer::pause_bit);
    EXPECT_EQ(player.pass(), KeyboardPlayer::pause_bit);
    EXPECT_EQ(player.taken(), 0u) << "still held: no new press";
    // Let go at a pass and pressed again: a new press.
    player.up(KeyboardPlayer::pause_key);
    EXPECT_EQ(player.pass(), 0u);
    player.down(KeyboardPlayer::pause_key);
    EXPECT_EQ(player.pass(), KeyboardPlayer::pause_bit);
    EXPECT_EQ(player.taken(), KeyboardPlayer::pause_bit);
}

TEST(KeyTaps, TapsAndPressesFromAnEarlierScreenAreForgotten) {
    KeyboardPlayer player;
    player.down(5);
    player.up(5);
    EXPECT_EQ(player.pass(), 0x01u) << "the gear-up key";
    player.down(KeyboardPlayer::pause_key);
    player.up(KeyboardPlayer::pause_key);
    input::forget_key_taps(player.store);
    EXPECT_EQ(player.store.key_taps[KeyboardPlayer::pause_key].load(), 0);
    EXPECT_EQ(player.pass(), 0u) << "the forgotten tap";
    EXPECT_EQ(player.taken(), 0u) << "the press before it forgotten too";
}

}  // namespace
}  // namespace zelk
