/*
 * Keeps the mark in one atomic flag, which threads can share without a lock.
 */
#include "shell/window/game_proper.hpp"

#include <atomic>

namespace zelk::startup {

namespace {
std::atomic<bool> started{false};
}

void mark_game_proper_started() {
    started.store(true);
}
bool game_proper_started() {
    return started.load();
}

}  // namespace zelk::startup
