// The three turn gates, each a lock, a condition variable and flags.
#include "zelk/base/math/turns.hpp"

#include <array>
#include <condition_variable>
#include <mutex>

namespace zelk::sync {

namespace {

// Each thread has its own turn; 0, the initial value, waits for nothing.
thread_local std::uint64_t thread_turn = 0;

struct StageGate {
    std::mutex lock;
    std::condition_variable changed;
    std::uint8_t stage = 0;
};

struct SlotGate {
    std::mutex lock;
    std::condition_variable changed;
    std::array<std::uint8_t, 4> slots{};

    // Slots 0 .. count-1 all set.
    bool first_set(unsigned count) const {
        for (unsigned i = 0; i < count; ++i)
            if (slots[i] == 0) return false;
        return true;
    }
    void wait_first(unsigned count) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return first_set(count); });
    }
    void set(unsigned slot) {
        if (slot > 3) return;
        {
            // The flag changes under the lock, so a waiter cannot miss it between its test and its
            // sleep.
            std::lock_guard guard(lock);
            slots[slot] = 1;
        }
        changed.notify_all();
    }
    // Nobody is notified, because waiters only wait for slots to become set.
    void clear() {
        std::lock_guard guard(lock);
        slots.fill(0);
    }
};

StageGate& stage_gate() {
    static StageGate gate;
    return gate;
}
SlotGate& early_gate() {
    static SlotGate gate;
    return gate;
}
SlotGate& view_gate() {
    static SlotGate gate;
    return gate;
}

}  // namespace

std::uint64_t turn() {
    return thread_turn;
}

void set_turn(std::uint64_t turn) {
    thread_turn = turn;
}

// Turns 1 to 3 wait for that many early slots, 4 for the stage to be 1, 5 to 8 for the first t - 4
// view slots, and later ones for all four. Turn 6 thus needs view slots 0 and 1.
void wait_for_turn() {
    std::uint64_t t = thread_turn;
    if (t == 0) return;
    if (t <= 3) return early_gate().wait_first(static_cast<unsigned>(t));
    if (t == 4) {
        StageGate& gate = stage_gate();
        std::unique_lock guard(gate.lock);
        gate.changed.wait(guard, [&] { return gate.stage == 1; });
        return;
    }
    if (t <= 8) return view_gate().wait_first(static_cast<unsigned>(t - 4));
    view_gate().wait_first(4);
}

void publish_stage(std::uint8_t stage) {
    StageGate& gate = stage_gate();
    {
        std::lock_guard guard(gate.lock);
        // Waiters go on only if they see exactly 1; any other stage holds them.
        gate.stage = stage;
    }
    gate.changed.notify_all();
}

void set_early_slot(unsigned slot) {
    early_gate().set(slot);
}
void clear_early_slots() {
    early_gate().clear();
}
bool early_slot_set(unsigned slot) {
    SlotGate& gate = early_gate();
    std::lock_guard guard(gate.lock);
    // The range test comes first, so a slot past 3 reads as not set without touching the array.
    return slot < 4 && gate.slots[slot] != 0;
}
void set_view_slot(unsigned slot) {
    view_gate().set(slot);
}
void clear_view_slots() {
    view_gate().clear();
}

}  // namespace zelk::sync
