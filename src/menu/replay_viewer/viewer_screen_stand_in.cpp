// STAND-IN: see viewer_screen_stand_in.hpp.
#include "menu/replay_viewer/viewer_screen_stand_in.hpp"

#include "race/replay/open_slot.hpp"
#include "race/viewer/play_runs.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::menu::replay_viewer {

race::viewer::ViewerScreen screen_on(std::uint32_t slot) {
    return [slot](race::LaunchContext& context, std::uint32_t) -> Result<std::uint8_t> {
        Owners& owners = context.owners;
        const race::replay::SlotOutcome opened =
            ZELK_TRY(files::io::copy_replay(*owners.session, *owners.saves->replay_cell, slot));
        if (opened != race::replay::SlotOutcome::Opened) return no_replay_shown;
        ZELK_TRY(race::viewer::start_viewer_race(context));
        // A render plays its range, in hundredths (frames of the replay); 0 is the start and the end.
        std::uint32_t first = 0, last = 0;
        if (run_entry::rendering()) {
            const std::uint32_t window = run_entry::render_window();
            first = window >> 16;
            last = window & 0xFFFFu;
        }
        ZELK_TRY(race::viewer::play_frame_range(context, first, last != 0, last));
        return player_left;
    };
}

}  // namespace zelk::menu::replay_viewer
