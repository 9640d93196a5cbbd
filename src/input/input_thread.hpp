// The input worker's body: lists the controllers once, then every 20 ms counts the game's input
// tick, notices controllers plugged in or pulled out, and runs one pass of device work, until the
// quit flag is set; then releases every player's controller.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "input/device_command.hpp"

namespace zelk::input {

// The system owner's words the thread reads and writes, and its ways to wait and to change its
// priority.
struct ThreadWorld {
    std::atomic<std::uint32_t>* quit = nullptr;
    const std::atomic<std::uint32_t>* window_active = nullptr;
    // "The key thread runs": 1 from the thread's start to its end (the main loop waits for it).
    std::atomic<std::uint32_t>* key_thread = nullptr;
    std::atomic<std::uint32_t>* ticks = nullptr;
    // True while the clock stands still (frozen, or a host hook answers): the thread then polls
    // every 5 ms.
    std::function<bool()> clock_held;
    std::function<void(std::uint32_t milliseconds)> sleep;
    std::function<void(int priority)> set_priority;  // 1 normal, 2 high
};

// What one pass of the clock does: the ticks it adds and the new last tick time, or a sleep.
struct TickStep {
    std::uint32_t ticks = 0;
    std::uint32_t last = 0;
    std::uint32_t sleep = 0;  // not 0: sleep this long and look again
};
TickStep tick_step(std::uint32_t last, std::uint32_t now, bool clock_held);

// The hot-plug scan: fills free entries with new devices, a full table's entries of pulled-out
// devices with new ones, and says so in the program log.
Status scan_devices(InputStore& store);

// Takes the menus' change signal: a controller handed over becomes the pending device (its kind,
// identity and player) the key definition page works on; the keyboard chosen, or a controller no
// longer listed, leaves none.
void take_menu_choice(InputStore& store, const InputWorld& world);

Status run_input_thread(InputStore& store, const InputWorld& world, const ThreadWorld& thread);

}  // namespace zelk::input
