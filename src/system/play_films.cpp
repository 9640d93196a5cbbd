// STAND-IN for the menu engine's film runs until the menus land with them: mode 0 plays the two
// intro films through the film player, each unless the settings key nofmv is set; mode 1 plays
// nothing. The tune's stop and the audio wait, the demonstration's scene steps and the attract
// sequence with the idle film and the credits race come with the menus.
#include <fmt/format.h>

#include <string>

#include "owners/loop_handles.hpp"
#include "saves/option_holders.hpp"
#include "settings/read_settings.hpp"
#include "shell/film/play_film.hpp"
#include "stand_ins/subsystems.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

Status menu::play_films(Owners& owners, std::uint32_t mode) {
    logfile::write_program_line(fmt::format("menu::play_films: runs (mode {})", mode));
    if (mode == 0) {
        shell::LoopHandles handles = owners::loop_handles(owners);
        const std::uint32_t volume = saves::holders::option_holders().audio.read().film_volume;
        for (std::size_t intro : {0u, 1u}) {
            if (settings::key_value("nofmv") != 0) break;
            const std::string path = owners.screens->films[intro];
            (void)gfx::play_film(handles, [&path](std::string_view) -> Result<std::string> { return path; }, volume);
        }
    }
    logfile::write_program_line("menu::play_films: done");
    return ok();
}

}  // namespace zelk
