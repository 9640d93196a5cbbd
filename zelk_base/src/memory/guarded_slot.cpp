/*
 * Provides a lock on one atomic word whose waiters sleep, and a 52-byte copy joined from two
 * guarded parts and a plain word.
 */
#include "zelk/base/memory/guarded_slot.hpp"

#include <cstring>

namespace zelk {

// The word is 0 when free, 1 when held and 2 when held with possible sleepers. A contender swaps
// in 2 and owns the lock if it gets 0 back; holding it as 2 may cost a needless wake but loses
// none.
void PoisonLock::lock() {
    std::uint32_t seen = 0;
    if (word_.compare_exchange_strong(seen, 1, std::memory_order_acquire)) return;
    if (seen != 2) seen = word_.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
        word_.wait(2, std::memory_order_relaxed);
        seen = word_.exchange(2, std::memory_order_acquire);
    }
}

void PoisonLock::unlock(bool panicking) {
    // Set before the release below, so whoever takes the lock next sees it.
    if (panicking) poisoned_.store(true, std::memory_order_relaxed);
    if (word_.exchange(0, std::memory_order_release) == 2) word_.notify_one();
}

}  // namespace zelk

namespace zelk::place {

std::array<std::uint8_t, 52> snapshot_guarded(SnapshotSource& record) {
    std::array<std::uint8_t, 52> out{};
    const auto first = record.first.read();
    std::memcpy(out.data(), first.data(), first.size());
    std::memcpy(out.data() + 32, &record.word, 4);
    const auto second = record.second.read();
    std::memcpy(out.data() + 36, second.data(), second.size());
    return out;
}

}  // namespace zelk::place
