/*
 * Counts calls to rebind_controllers in one atomic counter, which rebinds reads from any thread.
 */
#include "shell/input/players_store.hpp"

#include <atomic>

namespace zelk::players_store {
namespace {
std::atomic<std::uint64_t> count{0};
}  // namespace

void rebind_controllers() {
    count.fetch_add(1);
}

std::uint64_t rebinds() {
    return count.load();
}

}  // namespace zelk::players_store
