// STAND-IN: see viewer_screen_stand_in.hpp.
#include "menu/replay_viewer/viewer_screen_stand_in.hpp"

#include <string>

#include "draw_calls/texture_store/texture_store.hpp"
#include "menu/replay_viewer/list_marks.hpp"
#include "race/replay/open_slot.hpp"
#include "race/viewer/panel_texture.hpp"
#include "race/viewer/play_runs.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::menu::replay_viewer {
namespace {

// The screen's own texels, without alpha: the strip is opaque, its texts on the cleared black.
constexpr std::uint32_t strip_texture_kind = 0xCC000004;

// The strip's pool texture and the card texture it is copied to.
Status make_strip_textures(Owners& owners, race::replay_v2::ReplayCell& cell) {
    namespace store = draw_calls::texture_store;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const std::uint32_t side = race::viewer::panel_side;
    cell.viewer.panel_texture = ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::System, strip_texture_kind,
                                                                  side, side, 1));
    cell.viewer.panel_card =
        ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::Card, strip_texture_kind, side, side, 1));
    return ok();
}

// Before each frame is shown: the items' marks again, then the strip.
Status panel_over_frame(Owners& owners) {
    race::replay_v2::ReplayCell& cell = *owners.saves->replay_cell;
    Session& session = *owners.session;
    const race::viewer::CameraKindOf kind = [&session](std::uint8_t code) {
        return race::viewer::race_layout_kind(session, code);
    };
    ZELK_TRY(list_clear_marks(cell, cell.viewer.item_marks, kind));
    if (!owners.language) return ok();
    draw_calls::DrawRecorder& recorder = owners.scene->recorders.slots[0];
    race::viewer::RecorderPieces pieces(recorder, recorder.width, recorder.height);
    const string_table::TextContext texts{owners.language->strings};
    const race::viewer::PanelDrawing drawing{owners.picture->gfx, texts, *owners.language, pieces};
    return race::viewer::draw_panel_texture(cell, drawing, kind);
}

}  // namespace

race::viewer::ViewerScreen screen_on(std::uint32_t slot) {
    return [slot](race::LaunchContext& context, std::uint32_t) -> Result<std::uint8_t> {
        Owners& owners = context.owners;
        race::replay_v2::ReplayCell& cell = *owners.saves->replay_cell;
        const race::replay::SlotOutcome opened = ZELK_TRY(files::io::copy_replay(*owners.session, cell, slot));
        if (opened != race::replay::SlotOutcome::Opened) return no_replay_shown;
        cell.viewer.viewing_last_race = slot == race::viewer::last_race_replay ? 1 : 0;
        ZELK_TRY(race::viewer::start_viewer_race(context));
        // A render plays its range, in hundredths (frames of the replay); 0 is the start and the end.
        // Its video shows the race alone, without the screen's strip.
        if (run_entry::rendering()) {
            const std::uint32_t window = run_entry::render_window();
            const std::uint32_t last = window & 0xFFFFu;
            ZELK_TRY(race::viewer::play_frame_range(context, window >> 16, last != 0, last));
            return player_left;
        }
        ZELK_TRY(make_strip_textures(owners, cell));
        bool logged = false;
        const race::Op overlay = [&owners, &logged]() -> Status {
            const Status drawn = panel_over_frame(owners);
            if (!drawn.ok() && !logged) {
                logged = true;
                logfile::write_program_line(std::string(strip_not_drawn) + drawn.error().text);
            }
            return ok();
        };
        ZELK_TRY(race::viewer::play_frame_range(context, 0, false, 0, overlay));
        return player_left;
    };
}

}  // namespace zelk::menu::replay_viewer
