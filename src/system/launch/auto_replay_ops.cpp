/*
 * Fills three of the launch's operations with lambdas that hold the owners by reference, so the
 * owners must outlive the operations.
 */
#include "system/launch/auto_replay_ops.hpp"

#include <string_view>

#include "race/replay/replay_copy.hpp"
#include "saves/auto_replay.hpp"
#include "settings/running_settings.hpp"

namespace zelk::system {

void keep_automatic_replays(race::LaunchOps& ops, Owners& owners) {
    ops.auto_save_replays = [] { return settings::running_settings().auto_save_replays.load(); };
    ops.replay_control = [&owners] { return std::uint32_t{owners.saves->replay_cell->recording_done}; };
    ops.save_auto_replay = [&owners]() -> Status {
        const saves::WriteReplay keep = [&owners](std::uint32_t number, std::string_view,
                                                  const saves::NameRecord& name) {
            // The name record is a fixed array, so the name is cut at its first zero: "AB", zero,
            // "C" gives "AB". With no zero in it, the whole record is the name.
            const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
            return race::replay::keep_launch_replay(*owners.session, *owners.saves->replay_cell, number,
                                                    text.substr(0, text.find('\0')));
        };
        ZELK_TRY(saves::save_auto_replay(owners, keep));
        return ok();
    };
}

}  // namespace zelk::system
