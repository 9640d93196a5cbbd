/*
 * Holds the shared input flags and the locked hand-over of state words, button presses and key
 * taps between threads. Presses gather until they are taken, and taking clears them.
 */
#include "input/store.hpp"

#include <utility>

namespace zelk::input {

std::atomic<std::uint8_t>& input_running() {
    static std::atomic<std::uint8_t> running{0};
    return running;
}

std::atomic<std::uint8_t>& devices_changed() {
    static std::atomic<std::uint8_t> changed{0};
    return changed;
}

StateWords state_words(PlayerDevice& player) {
    std::lock_guard guard(player.state_lock);
    return player.state;
}

void set_state_words(PlayerDevice& player, const StateWords& words) {
    std::lock_guard guard(player.state_lock);
    player.state = words;
}

void store_read_state(PlayerDevice& player, const StateWords& words) {
    constexpr std::uint32_t button_bits = 0xFF;
    std::lock_guard guard(player.state_lock);
    // Keeps bits that are on now and were off before: old 0x01 and new 0x03 add 0x02. The old
    // state must therefore be compared before it is replaced.
    player.pressed_buttons |= words.word & ~player.state.word & button_bits;
    player.state = words;
}

std::uint32_t take_pressed_buttons(PlayerDevice& player) {
    std::lock_guard guard(player.state_lock);
    return std::exchange(player.pressed_buttons, 0u);
}

KeyMarks take_reading_taps(InputStore& store) {
    KeyMarks taken{};
    // Each mark is read and cleared in one step, so a key pressed meanwhile is kept for this
    // reading or the next.
    for (std::size_t k = 0; k < taken.size(); ++k) taken[k] = store.reading_taps[k].exchange(0);
    return taken;
}

void forget_key_taps(InputStore& store) {
    for (auto& tap : store.key_taps) tap.store(0);
    for (auto& tap : store.reading_taps) tap.store(0);
    for (PlayerDevice& player : store.players) (void)take_pressed_buttons(player);
}

}  // namespace zelk::input
