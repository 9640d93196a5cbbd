#include "input/store.hpp"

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

}  // namespace zelk::input
