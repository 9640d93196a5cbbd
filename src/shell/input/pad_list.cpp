/*
 * Keeps the list of opened gamepads: open_pad adds an entry, close_pad closes and removes it, and
 * listed_pads copies out the ids, with the list's lock held for each access.
 */
#include "shell/input/pad_list.hpp"

#include <algorithm>
#include <string>

#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {

PadList& pad_list() {
    static PadList list;
    return list;
}

void open_pad(std::int32_t instance_id) {
    const std::string name = sdl::joystick_name(instance_id, "a joystick");
    std::optional<sdl::OpenedGamepad> opened;
    // A plain joystick is not opened here; it gets the log line but no entry.
    if (sdl::is_gamepad(instance_id)) opened = sdl::open_gamepad(instance_id);
    if (opened) {
        PadList& list = pad_list();
        PoisonGuard hold(list.lock);
        list.entries.push_back(PadEntry{static_cast<std::uint32_t>(instance_id), opened->joystick != nullptr,
                                        opened->joystick, opened->gamepad});
    }
    logfile::write_program_line("platform: " + name +
                                " appeared; a gamepad for the menus: " + (opened ? "true" : "false"));
}

void close_pad(std::int32_t instance_id) {
    PadList& list = pad_list();
    {
        PoisonGuard hold(list.lock);
        const auto id = static_cast<std::uint32_t>(instance_id);
        for (const PadEntry& entry : list.entries) {
            // Closed before the entry with its handle is erased, and under the same lock, so no
            // reader holding the lock finds a closed gamepad listed.
            if (entry.instance_id == id) sdl::close_gamepad(entry.gamepad);
        }
        std::erase_if(list.entries, [id](const PadEntry& entry) { return entry.instance_id == id; });
    }
}

// The copy can be used without the lock, but a pad in it may have been closed since.
std::vector<std::uint32_t> listed_pads() {
    PadList& list = pad_list();
    PoisonGuard hold(list.lock);
    std::vector<std::uint32_t> ids;
    for (const PadEntry& entry : list.entries) ids.push_back(entry.instance_id);
    return ids;
}

}  // namespace zelk::shell
