/*
 * Drives the controllers from a worker loop paced by a millisecond clock. tick_step turns elapsed
 * time into ticks or a sleep; a turn with ticks first rescans the devices if they changed, then
 * takes the menus' choice, then runs the device command. The loop shares the store with the menus
 * through locks and through signal words that are exchanged with 0, so each signal is acted on
 * once. The quit flag ends the loop, and shut_down then releases the players and resets the
 * thread's words.
 */
#include "input/input_thread.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "input/controller_table.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::input {
namespace {

constexpr std::uint32_t tick_ms = 20;
constexpr std::uint32_t catch_up_limit = 5001;
constexpr int priority_normal = 1, priority_high = 2;

// The controllers listed changed: the menus refresh their list, and the player panels' switch
// follows the count listed.
void set_changed(InputStore& store) {
    // The count is copied out and the table lock dropped before the learning lock is taken, so the
    // two are not held together here.
    const std::uint32_t count = [&] {
        std::lock_guard guard(store.table_lock);
        return store.table.count;
    }();
    store.learning.lock()->panel_switch = count;
    store.controllers_changed.store(1);
}

Status list_at_start(InputStore& store) {
    for (const DeviceInfo& device : store::list_devices()) {
        std::uint32_t count = 0;
        {
            std::lock_guard guard(store.table_lock);
            count = store.table.count;
        }
        // The count is read anew for each device because the call below can raise it; devices past
        // the table's room are left out.
        if (count >= table_room) break;
        ZELK_TRY(store::add_controller(store, device));
    }
    set_changed(store);
    return ok();
}

Status shut_down(InputStore& store, const ThreadWorld& thread) {
    Status outcome = ok();
    for (PlayerDevice& player : store.players) {
        std::lock_guard guard(player.lock);
        outcome = store::release_player(store, player);
        // The first failed release ends the loop and leaves out the quit line, but the priority
        // and the running words below are still reset.
        if (!outcome.ok()) break;
    }
    if (outcome.ok()) logfile::write_line("INPUTTDB:QUIT", true, 2);
    if (thread.set_priority) thread.set_priority(priority_normal);
    if (thread.key_thread) thread.key_thread->store(0);
    input_running().store(0);
    return outcome;
}

}  // namespace

void take_menu_choice(InputStore& store, const InputWorld& world) {
    // A signal of 0 leaves the pending device as it is; any other signal replaces it, with none
    // unless a listed controller was chosen.
    const std::uint32_t signal = store.change_signal.exchange(0);
    if (signal == 0) return;
    const ControllerChoice choice = *store.choice.lock();
    std::optional<PendingDevice> pending;
    if (signal == choice_settings && choice.active >= 0 && choice.player < player_count) {
        const auto n = static_cast<std::uint32_t>(choice.active);
        const Result<ControllerEntry> entry = store::read_controller(store, n);
        // The world's own identity lookup, when it is set, goes before the store's.
        const std::optional<options::document::DeviceId> id =
            world.device_id ? world.device_id(n) : store::controller_device_id(store, n);
        if (entry.ok() && id) {
            // The joystick class stands when the device can no longer be found by its identity.
            std::uint8_t kind = class_joystick;
            if (const auto found = store::find_device(entry.value().identity)) kind = found->info.device_class;
            pending = PendingDevice{kind, *id, choice.player};
        }
    }
    *store.pending_device.lock() = std::move(pending);
}

TickStep tick_step(std::uint32_t last, std::uint32_t now, bool clock_held) {
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32.
    const std::uint32_t diff = now - last;
    // The sleep here is never 0, which is how the caller tells a wait from a pass: 13 ms gone
    // gives a sleep of 7.
    if (diff < tick_ms) return {0, last, clock_held ? 5 : tick_ms - diff};
    // After a gap of 5001 ms or more the lost time is dropped for a single tick, while 5000 ms
    // still gives 250 ticks. The last time is set 20 ms back, so the next look finds another tick
    // due at once.
    if (diff >= catch_up_limit) return {1, now - tick_ms, 0};
    // The last time moves by whole ticks only, so the remainder counts later: from 1000 to 1047
    // gives 2 ticks and a last time of 1040.
    return {diff / tick_ms, last + diff / tick_ms * tick_ms, 0};
}

Status scan_devices(InputStore& store) {
    const std::uint32_t count_before = [&] {
        std::lock_guard guard(store.table_lock);
        return store.table.count;
    }();
    const std::vector<DeviceInfo> devices = store::list_devices();
    for (const DeviceInfo& device : devices) {
        // Read again for each device, since the step before may have added or replaced an entry.
        const std::vector<ControllerEntry> table = store::controller_table(store);
        const bool listed = std::any_of(table.begin(), table.end(),
                                        [&](const ControllerEntry& e) { return e.identity == device.identity; });
        if (listed) continue;
        if (table.size() < table_room) {
            if (!ZELK_TRY(store::add_controller(store, device))) break;
            continue;
        }
        const auto stale = std::find_if(table.begin(), table.end(), [&](const ControllerEntry& e) {
            return std::none_of(devices.begin(), devices.end(),
                                [&](const DeviceInfo& d) { return d.identity == e.identity; });
        });
        // The table is full and each of its devices is still plugged in, so the remaining new ones
        // stay unlisted.
        if (stale == table.end()) break;
        const auto n = static_cast<std::uint32_t>(stale - table.begin());
        if (ZELK_TRY(store::fill_controller(store, device, n)))
            program_log::write_line(
                fmt::format("input: a controller took the place of an unplugged one (number {})", n + 1));
    }
    set_changed(store);
    const std::uint32_t count_after = [&] {
        std::lock_guard guard(store.table_lock);
        return store.table.count;
    }();
    if (count_after != count_before)
        program_log::write_line(fmt::format("input: {} controller(s) plugged in, {} listed",
                                            count_after - count_before, count_after));
    return ok();
}

Status run_input_thread(InputStore& store, const InputWorld& world, const ThreadWorld& thread) {
    if (input_running().exchange(1) != 0) return shut_down(store, thread);
    logfile::write_line("INPUTTDB:START", true, 2);
    if (thread.key_thread) thread.key_thread->store(1);
    if (store.settings.read().nojoy == 0) {
        Status listed = list_at_start(store);
        if (!listed.ok()) {
            input_running().store(0);
            return listed;
        }
    }
    if (thread.set_priority) thread.set_priority(priority_high);
    // Taken after the first listing, so the time that took adds no ticks.
    std::uint32_t last = world.milliseconds();
    const auto quitting = [&] { return thread.quit->load() != 0; };
    for (;;) {
        const TickStep step = tick_step(last, world.milliseconds(), thread.clock_held && thread.clock_held());
        if (step.sleep != 0) {
            // A clock that stands still (frozen, or moved only by frames shown) brings no pass:
            // the quit flag still ends the thread.
            if (quitting()) break;
            thread.sleep(step.sleep);
            continue;
        }
        if (thread.ticks != nullptr) thread.ticks->fetch_add(step.ticks);
        last = step.last;
        // The change word is cleared before nojoy is looked at, so a change that comes while nojoy
        // is set is used up without a scan.
        if (devices_changed().exchange(0) != 0 && store.settings.read().nojoy == 0) {
            Status scanned = scan_devices(store);
            if (!scanned.ok()) {
                input_running().store(0);
                return scanned;
            }
        }
        take_menu_choice(store, world);
        Status passed = device_command(store, world);
        if (!passed.ok()) {
            input_running().store(0);
            return passed;
        }
        // With the window inactive, or no window word given, each pass is followed by up to 100
        // waits of 10 ms, about a second. The quit flag is checked before each wait, and the ticks
        // missed meanwhile are added by the next tick_step.
        for (int waited = 0; waited < 100 && !quitting() &&
                             (thread.window_active == nullptr || thread.window_active->load() == 0);
             ++waited)
            thread.sleep(10);
        if (quitting()) break;
    }
    return shut_down(store, thread);
}

}  // namespace zelk::input
