#include "saves/auto_save.hpp"

#include <fmt/format.h>

#include "saves/auto_slots.hpp"
#include "saves/saved_games.hpp"
#include "saves/event_state_stand_in.hpp"
#include "zelk/core/files/paths.hpp"
#include "fatal/local_time.hpp"
#include "owners/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

std::uint32_t saves::pack_local_time(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                     std::uint32_t hour, std::uint32_t minute) {
    return os::packed({year, month, day, hour, minute, 0});
}

std::string files::paths::auto_file_name(std::uint32_t number) {
    return auto_file_name(true, number);
}

Result<std::string> saves::save_progress_automatically(Owners& owners) {
    const SaveHead head = head_from_menus(owners);
    const std::optional<std::uint32_t> number =
        ZELK_TRY(auto_slots::write_auto_savegame(owners, head, menu::state_store::auto_name_sources(owners)));
    if (!number) return std::string();
    owners.saves->save_notice = 0;
    const std::string name = files::paths::auto_file_name(*number);
    logfile::write_program_line("saves::save_progress_automatically: " + name);
    return name;
}

}  // namespace zelk
