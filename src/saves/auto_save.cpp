#include "saves/auto_save.hpp"

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "files/open/open_files.hpp"
#include "stand_ins/subsystems.hpp"
#include "saves/local_time.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

std::uint32_t saves::pack_local_time(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                     std::uint32_t hour, std::uint32_t minute) {
    return os::packed({year, month, day, hour, minute, 0});
}

std::string files::paths::auto_file_name(std::uint32_t number) {
    return fmt::format("savedata\\savegame\\auto{}", number);
}

Result<std::string> saves::save_progress_automatically(Owners& owners) {
    if (!options::auto_save_progress()) return std::string();
    SavesOwner& saves = *owners.saves;
    const std::uint32_t slot = choose_auto_slot(saves);
    const std::uint32_t stamp = os::packed(os::local_time());
    ZELK_TRY(write_auto_save(saves, slot, stamp));
    ZELK_TRY(menu::state_store::build_savegame(owners, slot, stamp));
    const std::string name = files::paths::auto_file_name(slot);
    files::SaveResult saved = ZELK_TRY(files::save_from(name, saves.savegame));
    if (!saved.opened) return Error::bad_input(fmt::format("{} cannot be opened", name));
    if (saved.count < saves.savegame.size()) {
        logfile::write_program_line(fmt::format("saves: the auto saved game {} was not written", name));
    }
    saves.save_notice = 0;
    return auto_save::auto_slot_name(slot);
}

}  // namespace zelk
