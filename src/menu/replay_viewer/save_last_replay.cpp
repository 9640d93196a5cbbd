#include "menu/replay_viewer/save_last_replay.hpp"

#include "menu/replay_viewer/replay_screen.hpp"
#include "owners/owners.hpp"
#include "race/viewer/viewer_race.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::menu::replay_viewer {

Result<std::uint8_t> save_last_replay(race::LaunchContext& context, const SlotScreen& slot_screen) {
    if (context.owners.saves->replay_cell->recording_done == 0) return std::uint8_t{0};
    // The screens answer only whether the replay was written; whether a slot was taken at all
    // tells a failed save from the player's Escape.
    bool chosen = false;
    const SlotScreen watched = [&](std::uint8_t loop) -> Result<SlotScreenEnd> {
        const SlotScreenEnd end = ZELK_TRY(slot_screen(loop));
        chosen = end.how == SlotScreenEnd::How::Chosen;
        return end;
    };
    const std::uint8_t answer = ZELK_TRY(race::viewer::run_viewer(context, mode_save, screen_chosen(watched)));
    return static_cast<std::uint8_t>(chosen && answer != replay_saved ? last_replay_not_saved : 0);
}

}  // namespace zelk::menu::replay_viewer
