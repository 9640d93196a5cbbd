#include "hud/views/view_scene_hook.hpp"

#include "hud/views/view_entries.hpp"
#include "race/frame_draw/gl_mirror.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::race {

void use_view_scene(SceneSteps& steps, frame_draw::SessionViews& views, const frame_draw::RaceViewWords& words) {
    steps.draw_view_scene = [&views, &words](ViewWork& work, std::uint32_t) -> Result<SceneReport> {
        if (work.scratch.recorder == nullptr) panic("a view's scratch without its recorder");
        // The camera is the viewed player's car's: its block into the slot's car cell.
        const std::uint32_t player = resolve_player(work.session, nullptr, work.slot.player_choice);
        ZELK_TRY(copy_view_car_block(work.session, nullptr, work.slot, player));
        const scene::ViewPlace place = *work.slot.place.read();
        // The view's lists may be cut into runs on the data-parallel pool, by the view switches.
        const ViewSettings& settings = work.context.settings;
        const std::size_t pool_threads = pool::worker_count();
        scene::workers::ShareInput input;
        if (pool_threads > 0) input.pool_threads = static_cast<std::uint32_t>(pool_threads);
        input.draw_threads = settings.draw_threads;
        input.mirror_beside_off = settings.mirror_beside_off;
        input.parallelism = settings.processors;
        input.car_part = settings.car_part;
        input.draw_serial = settings.draw_serial;
        input.store = &views.runs;
        // Views drawn beside each other keep to their own thread: the runs' scratches are one set.
        const std::optional<scene::workers::WorkerShare> share =
            views_on_workers ? std::nullopt : scene::workers::worker_share(input);
        // A player's mirror is drawn into the slot two after the player's view.
        const bool mirror = work.view < 2 && &work.slot == &work.context.owner.slots[work.view + 2];
        frame_draw::SessionView view{work.view, *work.scratch.recorder, work.slot.plain, place, work.slot.fog,
                                     work.context.frame.width(), work.context.frame.height(), mirror};
        view.share = share ? &*share : nullptr;
        ZELK_TRY(frame_draw::draw_session_view(work.session, views, words, view));
        return SceneReport{};
    };
    // After a view is drawn: when the frame asks for the copy (a single view) and the race's mirror
    // switch is 1, the picture drawn so far goes into the mirror's textures, the picture S and the
    // texture V the HUD shows.
    steps.after_drawing = [](Session&, FrameContext& context, std::uint32_t, bool single) -> Status {
        FrameTextures& textures = context.textures;
        if (textures.store == nullptr) return ok();
        const frame_draw::MirrorStep step{
            single, context.mirror.mirror_byte, frame_draw::mirror_index(textures.mirror_picture),
            frame_draw::mirror_index(textures.mirror_texture),
            frame_draw::mirror_screen_of(*textures.store, context.frame.width(), context.frame.height())};
        (void)frame_draw::copy_view_mirror(*textures.store, step);
        return ok();
    };
}

}  // namespace zelk::race
