#include "hud/views/view_scene_hook.hpp"

#include "hud/views/view_entries.hpp"

namespace zelk::race {

void use_view_scene(SceneSteps& steps, frame_draw::SessionViews& views, const frame_draw::RaceViewWords& words) {
    steps.draw_view_scene = [&views, &words](ViewWork& work, std::uint32_t) -> Result<SceneReport> {
        if (work.scratch.recorder == nullptr) panic("a view's scratch without its recorder");
        // The camera is the viewed player's car's: its block into the slot's car cell.
        const std::uint32_t player = resolve_player(work.session, nullptr, work.slot.player_choice);
        ZELK_TRY(copy_view_car_block(work.session, nullptr, work.slot, player));
        const scene::ViewPlace place = *work.slot.place.read();
        const frame_draw::SessionView view{work.view, *work.scratch.recorder, work.slot.plain, place, work.slot.fog,
                                           work.context.frame.width(), work.context.frame.height(), false};
        ZELK_TRY(frame_draw::draw_session_view(work.session, views, words, view));
        return SceneReport{};
    };
}

}  // namespace zelk::race
