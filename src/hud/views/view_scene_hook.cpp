#include "hud/views/view_scene_hook.hpp"

#include <cstring>

#include "effects/marks_stand_ins.hpp"
#include "effects/run_shapes.hpp"
#include "hud/views/switches.hpp"
#include "hud/views/view_entries.hpp"
#include "race/frame_draw/gl_mirror.hpp"
#include "race/frame_draw/view_cars.hpp"
#include "race/level/marks_services.hpp"
#include "scene/project_point.hpp"
#include "scene/view_place.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race {
namespace {

// A marks step's refusal in the program log, once until another text follows it.
void note_marks_error(std::string_view step, const std::string& text) {
    thread_local std::string last;
    const std::string line = std::string(step) + ": " + text;
    if (line == last) return;
    last = line;
    logfile::write_program_line(line);
}

// The view's effects frame over the frame's main recorder: the view matrix, projection scale and
// centre, fog table and fan count of view n's slot, the course info, the frame word and the
// engine's sine table.
Status run_view_effects(Session& session, FrameContext& context, std::uint32_t n) {
    FrameOwner& owner = context.owner;
    if (n >= view_slot_count || owner.scratch[0].recorder == nullptr) return ok();
    ViewSlot& slot = owner.slots[n];
    x87::Matrix4 view;
    {
        auto words = slot.plain.read<PlainCell::MatrixWords>();
        for (std::size_t k = 0; k < 16; ++k) view.m[k] = words->f32(scene::view_matrix_at + 4 * k);
    }
    const scene::ViewPlace place = scene::place_of(slot.plain);
    effects::CarPassFrame frame{*owner.scratch[0].recorder, view, session.course.info, owner.frame_word,
                                place.g, slot.fan_vertices, marks_spline_services().angle,
                                effects::live_shape_timer()};
    const effects::RingDraw ring{*owner.scratch[0].recorder, view, {slot.fog.borrow, slot.fog.levels, slot.fog.length}, place.centre_x_f, place.centre_y_f, place.g,
                                 slot.fan_vertices, engine_tables::Place::live(session.engine_tables)};
    return effects::run_effects_frame(session, frame, ring);
}

}  // namespace

void use_view_scene(FrameContext& context, frame_draw::SessionViews& views, const frame_draw::RaceViewWords& words) {
    context.scenes.views = &views;
    context.scenes.words = &words;
}

Result<SceneReport> draw_view_scene(ViewWork& work, std::uint32_t draw_value) {
    const ViewScenes& scenes = work.context.scenes;
    if (scenes.drawing) return scenes.drawing(work, draw_value);
    if (scenes.views == nullptr || scenes.words == nullptr) {
        const SceneReport nothing;  // no scene: no car, no matrices
        return nothing;
    }
    frame_draw::SessionViews& views = *scenes.views;
    const frame_draw::RaceViewWords& words = *scenes.words;
    if (work.scratch.recorder == nullptr) panic("a view's scratch without its recorder");
    // The camera is the viewed player's car's, whose block the view's preparation (or the
    // mirror) put into the slot's car cell.
    const std::uint32_t player = resolve_player(work.session, work.copy, work.slot.player_choice);
    const scene::ViewPlace place = scene::place_of(work.slot.plain);
    // The view's lists may be cut into runs on the data-parallel pool, by the view switches;
    // the body drawing the view may have decided its share already. Views drawn beside each
    // other keep to their own thread: the runs' scratches are one set.
    std::optional<scene::workers::WorkerShare> share;
    if (work.share) {
        if (*work.share != nullptr) share = **work.share;
    } else if (!views_on_workers) {
        share = scene::workers::worker_share(share_input(work.context.settings));
    }
    if (share) share->store = &views.runs;
    // A player's mirror is drawn into the slot two after the player's view.
    const bool mirror = work.view < 2 && &work.slot == &work.context.owner.slots[work.view + 2];
    frame_draw::SessionView view{work.view, *work.scratch.recorder, work.slot.plain, place, work.slot.fog,
                                 work.context.frame.width(), work.context.frame.height(), mirror};
    view.share = share ? &*share : nullptr;
    view.viewed_car = ZELK_TRY(player_car_of_view(work.session, work.copy, player));
    const frame_draw::SessionViewReport drawn = ZELK_TRY(frame_draw::draw_session_view(work.session, views, words, view));
    SceneReport report;
    const CarPlace reported = ZELK_TRY(view_car_place(work.session, work.copy, drawn.place, player));
    report.car_present = drawn.car_present;
    report.car = reported.car;
    report.place = reported.place;
    report.matrices_valid = drawn.matrices_valid;
    for (std::size_t m = 0; m < report.matrices.size(); ++m)
        std::memcpy(report.matrices[m].data(), drawn.matrices[m].m.data(), sizeof(Matrix));
    report.sun_on_screen = drawn.sun_on_screen;
    return report;
}

// When the frame asks for the copy (a single view) and the race's mirror switch is 1, the picture
// drawn so far goes into the mirror's textures, the picture S and the texture V the HUD shows.
// Then the marks' course step moves the course objects for the next drawing, and the view's
// effects frame throws the cars' particles; an error of either skips the view's effects and goes
// no further than the program log.
Status after_view_drawn(Session& session, FrameContext& context, std::uint32_t view, bool single) {
    const ViewScenes& scenes = context.scenes;
    if (scenes.views == nullptr || scenes.words == nullptr) return ok();
    FrameTextures& textures = context.textures;
    if (textures.store != nullptr) {
        const frame_draw::MirrorStep step{
            single, context.mirror.mirror_byte, frame_draw::mirror_index(textures.mirror_picture),
            frame_draw::mirror_index(textures.mirror_texture),
            frame_draw::mirror_screen_of(*textures.store, context.frame.width(), context.frame.height())};
        (void)frame_draw::copy_view_mirror(*textures.store, step);
    }
    const scene::ObjectTables* objects = scenes.views->objects ? &scenes.views->objects->tables.objects : nullptr;
    const Status shapes = effects::run_course_shapes(session, objects, static_cast<std::int32_t>(scenes.words->race_time));
    if (!shapes) {
        note_marks_error("effects::run_shapes", shapes.error().text);
        return ok();
    }
    effects::setup::tick_frame_clock(session.marks, scenes.words->race_time);
    const Status particles = run_view_effects(session, context, view);
    if (!particles) note_marks_error("effects::run_effects_frame", particles.error().text);
    return ok();
}

}  // namespace zelk::race
