#include "hud/views/view_scene_hook.hpp"

#include <bit>
#include <cstring>

#include "debug/profile_counters.hpp"
#include "draw_calls/texture_store/marks_textures.hpp"
#include "effects/flares/bursts.hpp"
#include "effects/particles/car_pass.hpp"
#include "effects/flares/lens_flare.hpp"
#include "effects/flares/mark_slots.hpp"
#include "effects/particles/ribbons.hpp"
#include "effects/weather/effects_frame.hpp"
#include "effects/windscreen/draw_shadow.hpp"
#include "effects/run_shapes.hpp"
#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "hud/frame/skid_laying.hpp"
#include "hud/views/draw_pool.hpp"
#include "hud/views/switches.hpp"
#include "hud/views/view_entries.hpp"
#include "race/frame_draw/gl_mirror.hpp"
#include "race/frame_draw/view_cars.hpp"
#include "race/frame_draw/view_frame_step.hpp"
#include "race/frame_draw/view_scene_step.hpp"
#include "race/level/marks_services.hpp"
#include "scene/project_point.hpp"
#include "physics/rotate_point_ext.hpp"
#include "scene/view_place.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/sound/car_sound_records.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/core/race/owners.hpp"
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

// What the weather reads of the drawn view goes into the marks settings: the part of the screen
// the view covers (a two-view split: 1 top, 2 bottom, 3 left, 4 right; more than two views, whose
// quads are clipped to their own rectangles: 1 to 4 by the view, so that each measures the rain's
// drift against its own last frame; else 0) and the camera's matrix and place, taken from the
// view matrix (rows 0 to 2 the rotation, row 3 the place).
void share_view_settings(Session& session, const x87::Matrix4& view, std::uint32_t n) {
    namespace ms = marks_settings;
    std::uint32_t part = 0;
    if (session.race.more_than_two_views != 0) {
        if (n < 4) part = n + 1;
    } else if (owner_shared::player_count(session) == 2 && n < 2) {
        const std::uint32_t split = owner_shared::split_mode(session);
        if (split == 1) part = 3 + n;
        if (split == 2) part = 1 + n;
    }
    std::array<std::int32_t, 3> place{};
    for (int c = 0; c < 3; ++c) {
        x87::Value sum = 0.0;
        for (int k = 0; k < 3; ++k) sum -= x87::Value(view.at(3, k)) * x87::Value(view.at(c, k));
        place[static_cast<std::size_t>(c)] = sum.i32();
    }
    auto record = session.car_records.write();
    record->set_u32(ms::view_part, part);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) record->set_f32(ms::camera_matrix + 4 * static_cast<std::size_t>(3 * r + c), view.at(r, c));
    for (std::size_t c = 0; c < 3; ++c) record->set_i32(ms::camera_position + 4 * c, place[c]);
}

// The view matrix the slot's drawing set (the first of the four it reports); a slot whose drawing
// set none keeps the plain slot's matrix words, as the front end's views lay them.
x87::Matrix4 view_matrix_of(ViewSlot& slot) {
    x87::Matrix4 view;
    if (slot.results.read()->matrices_valid != 0) {
        const auto matrices = slot.matrices.read();
        for (std::size_t k = 0; k < 16; ++k) view.m[k] = std::bit_cast<float>((*matrices)[0][k]);
        return view;
    }
    auto words = slot.plain.read<PlainCell::MatrixWords>();
    for (std::size_t k = 0; k < 16; ++k) view.m[k] = words->f32(scene::view_matrix_at + 4 * k);
    return view;
}

// The view's effects frame over the frame's main recorder: the view matrix, rectangle, projection
// scale and centre, fog table and fan count of view n's slot, the course info, the frame word, the
// engine's sine table, the ground-mask texture and the race loop's clock of the turn. The effects
// project about `centre`, the view's centre moved for them.
Status run_view_effects(Session& session, FrameContext& context, std::uint32_t n, std::array<float, 2> centre) {
    FrameOwner& owner = context.owner;
    if (n >= view_slot_count || owner.scratch[0].recorder == nullptr) return ok();
    ViewSlot& slot = owner.slots[n];
    const x87::Matrix4 view = view_matrix_of(slot);
    share_view_settings(session, view, n);
    scene::ViewPlace place = scene::place_of(slot.plain);
    place.centre_x_f = centre[0];
    place.centre_y_f = centre[1];
    const effects::ViewRect rect{place.origin_x, place.origin_y, static_cast<std::int32_t>(place.width),
                                 static_cast<std::int32_t>(place.height)};
    draw_calls::DrawRecorder& recorder = *owner.scratch[0].recorder;
    // The car pass keeps the reciprocal of the slot's depth scale, by which the effects' quads
    // take their depth as the view's faces take theirs (never the projection scale, which put
    // every sprite past the far depth).
    effects::CarPassFrame frame{recorder, view, session.course.info, owner.frame_word,
                                place.o, slot.fan_vertices, marks_spline_services().angle,
                                effects::live_shape_timer()};
    effects::RingDraw ring{recorder, view, {slot.fog.borrow, slot.fog.levels, slot.fog.length}, place.centre_x_f, place.centre_y_f, place.g,
                                 slot.fan_vertices, engine_tables::Place::live(session.engine_tables), rect};
    effects::EffectsView effects_view{recorder, slot.fan_vertices};
    if (context.textures.store != nullptr && context.textures.slots != nullptr)
        effects_view.mask = {context.textures.store, draw_calls::texture_store::marks_textures_of(*context.textures.slots)};
    // The particle quads and ribbons put the ground-mask texture in force, as the passes after them do.
    frame.texture = {effects_view.texture_switch, static_cast<std::int32_t>(effects_view.mask.textures.mask)};
    ring.texture = frame.texture;
    effects_view.rect = rect;
    effects_view.focal = place.g;
    effects_view.centre_x = place.centre_x_f;
    effects_view.centre_y = place.centre_y_f;
    effects_view.far_value = session.marks.screen.read()->far_value;
    effects_view.view_matrix = view;
    effects_view.game_clock = static_cast<std::int32_t>(context.scenes.words->race_time);
    effects_view.timer = effects::live_shape_timer();
    // The bursts' cues go to the race's stage sounds; a frame without them raises them unheard.
    sound::StageSounds unheard;
    sound::StageSounds* stage = context.scenes.words->stage_sounds;
    // The shadow pass of the view's car with its windscreen, drawn before the view's effects; its
    // refusal goes no further than the program log.
    {
        slot.fan_vertices = 4;
        effects::ShadowView shadow{effects_view};
        // The camera's near value is the scene's near clip: a quad corner nearer than the faces
        // the view draws is never drawn.
        shadow.near_value = scene::near_depth;
        shadow.effects_colour = shadow.shade = effects_view.ambient;
        shadow.effects_texture = shadow.drops_texture = static_cast<std::int32_t>(effects_view.mask.textures.mask);
        constexpr std::size_t plane_kind = 202;
        if (context.textures.kind_slots.size() > plane_kind) shadow.plane_texture = context.textures.kind_slots[plane_kind];
        shadow.cheat_bits = context.cheat_bits;
        shadow.game_switch = static_cast<std::int32_t>(owner_shared::cheat_switch(session));
        shadow.race_value = static_cast<float>(effects_view.game_clock);
        shadow.rotate_point = scene::rotate_point_ext;
        const Status shadows = effects::draw_shadow(session, shadow);
        if (!shadows) note_marks_error("effects::draw_shadow", shadows.error().text);
    }
    const effects::EffectsPassView last = effects::last_passes_view(ring, effects_view, stage ? *stage : unheard);
    const effects::ParticlePasses passes{
        [&] { return effects::cars_particles(session, frame); },
        [&] { return effects::run_ribbons(session, ring); },
        [&] { return effects::draw_lens_flare(session, last); },
        [&] { return effects::draw_mark_slots(session, last); },
        [&] { return effects::run_particles(session, last); },
    };
    return effects::run_effects_frame(session, effects_view, passes);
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
    // A view drawn in parts on the draw pool has its viewed car's job assist its lists there.
    if (work.pool != nullptr)
        view.beside = [pool = work.pool](const std::function<void()>& job, const std::function<void()>& here) {
            pool->scope({job}, here);
        };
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
// Then the view's car sharing fills the cars' marks records, the marks' course step moves the
// course objects for the next drawing, and the view's effects frame draws the weather and the
// cars' particles about the view's effects centre; an error of any skips the rest of the view's
// effects and goes no further than the program log.
namespace {

constexpr std::string_view null_view_block = "a null view block or car record";

// The view's car sharing, the marks' course step and the view's effects frame. The view's player
// must have a block, or the view's frame step ends with the refusal; an error of the pieces skips
// the rest and goes no further than the program log (a stage without marks has no marks settings,
// and its race goes on without them: "no marks settings" only in the log).
Status run_view_marks(Session& session, FrameContext& context, std::uint32_t view) {
    const ViewScenes& scenes = context.scenes;
    if (view >= view_slot_count) return ok();
    ViewSlot& slot = context.owner.slots[view];
    if (frame_draw::blank_view_of(slot.plain)) return ok();  // a blank view draws nothing more
    const std::uint32_t player = resolve_player(session, nullptr, slot.player_choice);
    if (!blocks_store::player_block(session, player)) return Error::bad_input(std::string(null_view_block));
    if (context.steps.share_view_cars) {
        const Result<std::uint32_t> car = player_car_of_view(session, nullptr, player);
        // The view's light is where its scene step put the sun.
        const frame_draw::ViewLight light =
            scenes.views != nullptr ? frame_draw::view_light(scenes.views->states[view].sun) : frame_draw::ViewLight{};
        const Status shared = car ? context.steps.share_view_cars(session, *car, view_matrix_of(slot), light)
                                  : Status(car.error());
        if (!shared) {
            note_marks_error("drive::share_car_state", shared.error().text);
            return ok();
        }
    }
    const scene::ObjectTables* objects = scenes.views->objects ? &scenes.views->objects->tables.objects : nullptr;
    const Status shapes = effects::run_course_shapes(session, objects, static_cast<std::int32_t>(scenes.words->race_time));
    if (!shapes) {
        note_marks_error("effects::run_shapes", shapes.error().text);
        return ok();
    }
    // With more than two views on the screen the effects' quads are clipped to the view's own
    // rectangle.
    *session.marks.clip_mode.write() = session.race.more_than_two_views != 0 ? 1 : 0;
    const scene::ViewPlace place = scene::place_of(slot.plain);
    frame_draw::EffectsCentreInput centre;
    centre.players = owner_shared::player_count(session);
    centre.player = player;
    centre.split = owner_shared::split_mode(session);
    centre.screen_width = context.frame.width();
    centre.screen_height = context.frame.height();
    centre.left = place.origin_x;
    centre.top = place.origin_y;
    centre.width = place.width;
    centre.height = place.height;
    const Status particles = run_view_effects(session, context, view, frame_draw::view_effects_centre(centre));
    *session.marks.clip_mode.write() = 0;
    if (!particles) note_marks_error("effects::run_effects_frame", particles.error().text);
    return ok();
}

}  // namespace

namespace {

// Slot 0 gathers the sound spots around its camera for the car sounds, a blank view too; a race
// without sounds gathers none.
Status gather_view_spots(Session& session, FrameContext& context, std::uint32_t view) {
    if (view != 0) return ok();
    const frame_draw::RaceViewWords* words = context.scenes.words;
    if (words == nullptr || words->sound_scale == 0.0f) {
        session.frame.sound_spots.write()->count = 0;
        return ok();
    }
    ViewSlot& slot = context.owner.slots[view];
    return frame_draw::gather_session_spots(session, slot.plain, view_matrix_of(slot), words->sound_scale);
}

}  // namespace

Status finish_view_frame(Session& session, FrameContext& context, std::uint32_t view) {
    if (view >= 4) return ok();
    draw_calls::DrawRecorder* recorder = context.owner.scratch[0].recorder;
    ViewSlot& slot = context.owner.slots[view];
    if (recorder == nullptr) return ok();
    if (frame_draw::blank_view_of(slot.plain)) return gather_view_spots(session, context, view);
    namespace states = draw_calls::states;
    // The views that follow draw with the depth test and writes on and the frame's texture filters.
    // No fan of states is noted here: drawn after the mirror's copy has drawn what was noted, it
    // would be a second piece of the scene frame, drawn and hashed apart from the first.
    states::set_depth(*recorder, 1);
    states::set_texture_filters(*recorder, context.settings.mipmapping);
    // While the blocks store's loading word is set the view is washed with the loading colour;
    // otherwise a fade level above 0 lays the fade colour over it (no step of the race sets a
    // view's fade level yet, so a race view shows no fade).
    const std::uint32_t loading = blocks_store::blocks_store_ref(session)->u32(overlays_off_byte);
    const scene::ViewPlace place = scene::place_of(slot.plain);
    frame_draw::WashInput input;
    input.loading_word = loading;
    input.view_width = place.width;
    input.view_height = place.height;
    const frame_draw::Wash wash = frame_draw::wash_or_fade(input);
    if (wash.quad) {
        auto points = std::make_unique<scene::PointTable>();
        points->set_u8(memory::point_table_ready_at, 1);
        scene::PolygonWork work;
        work.depth_scale = place.inverse_o;
        scene::PolygonSettings settings;
        draw_calls::fans::SceneContext scene_context;
        draw_calls::fans::ViewReport report;
        report.width = place.width;
        report.height = place.height;
        const scene::ScreenRectangle& quad = *wash.quad;
        scene::FlatQuadSteps steps;
        steps.set_depth = [recorder](bool on) { states::set_depth(*recorder, on ? 1 : 0); };
        // A flat see-through polygon: the quad's colour as the work's tint at the quad's alpha.
        steps.to_fan = [&](scene::PointTable& table, scene::PolygonWork& polygon) -> Status {
            settings.type = frame_draw::wash_polygon_type;
            scene_context.type6_alpha = quad.alpha;
            polygon.tint = quad.colour;
            return draw_calls::fans::polygon_to_fan({polygon, settings, table, scene_context, report}, *recorder);
        };
        std::uint32_t draw_pass = 0;
        ZELK_TRY(scene::draw_flat_quad(*points, work, scene::ClipView{place, false, 0}, quad,
                                       session.physics_constants.at(scene::screen_quad::depth_constant), draw_pass,
                                       steps));
    }
    states::set_texture_filters(*recorder, context.settings.mipmapping);
    return gather_view_spots(session, context, view);
}

Status after_view_drawn(Session& session, FrameContext& context, std::uint32_t view, bool single) {
    // The profiler's effects part, while the developer window is shown.
    const debug::TimedRun timed(debug::profile_counters().effects);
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
    ZELK_TRY(run_view_marks(session, context, view));
    return finish_view_frame(session, context, view);
}

}  // namespace zelk::race
