/*
 * Connects the input thread's loop to the owners. It builds two sets of pointers and callbacks,
 * one for the game's input state and one for the thread's own control, and then stays inside
 * run_input_thread, whose Status becomes the worker's result.
 */
#include "threading/input_worker.hpp"

#include <mutex>

#include "input/controller_table.hpp"
#include "input/input_thread.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::threading {

Status run_input_worker(const sync::WorkerStartRecord& record) {
    if (record.input == nullptr) return Error::bad_input("no input store for the input worker");
    input::InputStore& store = *record.input;
    SystemOwner& system = *record.system;
    // Both worlds live on this stack frame and refer to the owners, which must outlast the loop.
    input::InputWorld world;
    world.single_player = &record.sounds->single_player;
    world.sound_objects = &record.sounds->sound_objects;
    world.control_entry = [&store](std::uint32_t player) -> Result<input::PlayerControlEntry> {
        // Checked before indexing: a player number equal to player_count is already past the
        // table.
        if (player >= input::player_count) return Error::bad_input("an input device past the table");
        return store.race_controls.read()[player];
    };
    world.device_id = [&store](std::uint32_t controller) { return input::store::controller_device_id(store, controller); };
    world.milliseconds = [&system] { return system::milliseconds(system.clock); };
    input::ThreadWorld thread;
    thread.quit = &system.window.quit;
    thread.window_active = &system.window.active;
    thread.key_thread = &system.window.key_thread;
    thread.ticks = &system.window.input_ticks;
    // A frozen clock, or one that moves only with the frames shown, holds the ticks back.
    thread.clock_held = [&system] {
        if (system::fixed_frame_time() != 0) return true;
        // The frozen word is read under the clock's lock.
        std::lock_guard hold(system.clock.lock);
        return system.clock.frozen != 0;
    };
    // Widened to 64 bits first; a 32-bit product would overflow from 4295 ms on.
    thread.sleep = [](std::uint32_t milliseconds) { pacing::system_clock().sleep_ns(std::uint64_t{milliseconds} * 1'000'000); };
    thread.set_priority = [](int priority) { (void)sdl::set_thread_priority(priority); };
    return input::run_input_thread(store, world, thread);
}

}  // namespace zelk::threading
