/*
 * Fills the owners from two configuration texts: settings go through key homes built over the
 * owners, driver names and numbers into the language strings and the drivers' table. Both
 * functions read through the system owner's scratch and hand a failure back as a Status.
 */
#include "system/start/settings_step.hpp"

#include <utility>

#include "saves/damaged_notice.hpp"
#include "owners/access.hpp"
#include "settings/driver_names.hpp"
#include "system/start/key_homes.hpp"
#include "settings/read_settings.hpp"
#include "settings/settings_text.hpp"

namespace zelk::settings {

Status read_settings(Owners& owners) {
    const auto report = [](std::string_view file, std::string_view reason) {
        saves::damaged_notice(saves::damaged_file_text, file, reason);
    };
    KeyHomes homes = owners_key_homes(owners);
    // Copied out before the move on the next line, after which homes may no longer be read.
    const HomeWriter write_home = homes.write;
    keep_key_homes(std::move(homes));
    return read_settings_text(owners.system->scratch, write_home, report);
}

Status read_driver_names(Owners& owners) {
    auto text = read_settings_file(owners.system->scratch, "var\\name.cfg");
    if (!text) return text.error();
    if (!*text) return ok();
    const DriverEntries entries = ZELK_TRY(parse_driver_names(**text));
    strings::StringsOwner& strings = owners.language->strings;
    // Both write guards stay held until apply_driver_names returns, since the targets point into
    // them.
    auto block = strings.driver_names.write();
    auto key_text = strings.driver_key_text.write();
    // The two numbers are the words after the driver's name entry.
    constexpr std::size_t number_words[] = {4, 8};
    return system::owner::write(owners.players->drivers, [&](DriversTable& drivers) {
        const DriverTargets targets{block->all_mut(), key_text->all_mut(),
                                    [&](std::size_t driver, std::size_t field, std::uint32_t value) {
                                        // Driver 2, field 1 gives the offset 2 *
                                        // driver_record_size + 8.
                                        drivers.set_u32(driver * driver_record_size + number_words[field], value);
                                    }};
        return apply_driver_names(entries, targets);
    });
}

}  // namespace zelk::settings
