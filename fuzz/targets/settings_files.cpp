// Any bytes as the settings text var\tov.cfg and as the driver names var\name.cfg, each read into
// the owners as the start-up and the game-data load read them: the settings' keys applied to their
// homes (a damaged text reported once), the drivers' names packed into their block's pool and
// their numbers into the drivers' records. Applied or refused, never a fault.
#include <cstdint>
#include <span>

#include "../support/work_folder.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "system/start/settings_step.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zelk::fuzz::WorkFolder folder;
    static zelk::Owners& owners = zelk::build_owners();
    const std::span<const std::uint8_t> bytes(data, size);
    folder.write("var/tov.cfg", bytes);
    folder.write("var/name.cfg", bytes);
    zelk::install::reset_directories();
    zelk::error_dialog::forget_notices();
    (void)zelk::settings::read_settings(owners);
    (void)zelk::settings::read_driver_names(owners);
    return 0;
}
