// Any bytes as the head of every kind of slot file (a saved game, an automatic saved game, a car
// set-up, a replay and an automatic replay), read as the menus read them when they list the
// slots: the rows of the automatic files ordered and named, then each slot judged named, empty or
// damaged and its name taken; never a fault.
#include <cstdint>
#include <span>

#include "../support/work_folder.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "saves/auto_slots.hpp"
#include "saves/replay_slots.hpp"
#include "saves/slot_names.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::saves;
    static const zelk::fuzz::WorkFolder folder;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const char* path : {"savedata/savegame/svgame00", "savedata/savegame/auto0", "savedata/carsetup/carset00",
                             "savedata/replay/replay00", "savedata/replay/auto0"})
        folder.write(path, bytes);
    zelk::install::reset_directories();
    zelk::error_dialog::forget_notices();
    SlotStore store;
    (void)auto_slots::refresh_rows(store, "Auto save");
    (void)auto_slots::refresh_replay_rows(store, "Auto replay");
    (void)savegame_slot_name(store, 0);
    (void)savegame_slot_name(store, 100);
    (void)carsetup_slot_name(store, 0);
    (void)read_replay_slot(store, 0);
    (void)read_replay_slot(store, 100);
    return 0;
}
