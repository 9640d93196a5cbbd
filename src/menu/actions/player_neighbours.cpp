// STAND-IN: see player_neighbours.hpp.
#include "menu/actions/player_neighbours.hpp"

namespace zelk::menu {
namespace {
// Null means nobody watches.
KeptKeysWatch kept_keys_watch = nullptr;
}

// Hands the arguments to the watcher, leaving the input store untouched.
void keep_player_keys(input::InputStore&, std::uint32_t player, std::uint32_t controller, const PlayerRecord& record) {
    if (kept_keys_watch != nullptr) kept_keys_watch(player, controller, record);
}

// Replaces the earlier watcher; null stops the watching.
void watch_kept_keys(KeptKeysWatch watch) {
    kept_keys_watch = watch;
}

}  // namespace zelk::menu
