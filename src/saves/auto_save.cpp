#include "saves/auto_save.hpp"

#include <time.h>

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "files/open/open_files.hpp"
#include "stand_ins/subsystems.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

std::uint32_t saves::pack_local_time(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                     std::uint32_t hour, std::uint32_t minute) {
    return year << 20 | month << 16 | day << 11 | hour << 6 | minute;
}

std::string files::paths::auto_file_name(std::uint32_t number) {
    return fmt::format("savedata\\savegame\\auto{}", number);
}

Result<std::string> saves::save_progress_automatically(Owners& owners) {
    if (!options::auto_save_progress()) return std::string();
    SavesOwner& saves = *owners.saves;
    const std::uint32_t slot = choose_auto_slot(saves);
    timespec now{};
    tm local{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) {
        process::refuse("os::local_time", "the system gave no local time");
    }
    const std::uint32_t stamp = pack_local_time(
        static_cast<std::uint32_t>(local.tm_year + 1900), static_cast<std::uint32_t>(local.tm_mon + 1),
        static_cast<std::uint32_t>(local.tm_mday), static_cast<std::uint32_t>(local.tm_hour),
        static_cast<std::uint32_t>(local.tm_min));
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
