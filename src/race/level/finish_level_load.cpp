/*
 * Ends a level load by searching the scene's object slots and writing the result to the shared
 * settings even when nothing was found, so no value from an earlier level survives.
 */
#include "race/level/finish_level_load.hpp"

#include <algorithm>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {

void finish_level_load(Session& session, const SceneOwner& scene) {
    const auto& slots = scene.objects.slot_numbers;
    std::uint32_t found = 0;
    // All slots are searched for 122 before 121 is tried, so a 121 in an earlier slot does not
    // win. A 122 at index 4 is stored as 5.
    for (const std::int32_t number : {122, 121}) {
        const auto at = std::find(slots.begin(), slots.end(), number);
        if (at == slots.end()) continue;
        found = static_cast<std::uint32_t>(at - slots.begin()) + 1;
        break;
    }
    owner_shared::settings::write(session)->set_u32(settings_cell::finish_object, found);
    logfile::write_line("LOADLEVEL_INIT : finis", true, 1);
}

}  // namespace zelk::race
