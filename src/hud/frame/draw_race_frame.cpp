#include "hud/frame/draw_race_frame.hpp"

#include <string>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "gfx/owner.hpp"
#include "hud/frame/skid_laying.hpp"
#include "hud/textures/frame_textures.hpp"
#include "hud/views/view_scratch.hpp"
#include "sound/car/car_sounds_all.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

constexpr std::size_t scene_word_1680 = 1680, scene_word_1684 = 1684;
constexpr std::size_t scene_word_1692 = 1692, scene_word_1696 = 1696;
constexpr std::size_t view_cleared_byte = plain_slot::frame_flag_bytes + 7;
constexpr std::uint32_t stage_bar_bit = 0x40;
constexpr std::uint32_t slot_room = 1024;

Error bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

Status call(const std::function<Status(Session&, FrameContext&)>& step, Session& session, FrameContext& context) {
    return step ? step(session, context) : ok();
}

Result<std::uint32_t> option_bits_of(Session& session, std::uint32_t car) {
    const auto snapshot = ZELK_TRY(frame_view::car_snapshot(session, car));
    return snapshot.u32(frame_view::snapshot_at::option_bits);
}

// The mud the texture step throws: its colour from the scene work's three words (red, green,
// blue), its size shift from how far the first mud texture was made smaller than 256 texels
// across (half: 1, a quarter or less: 2).
constexpr std::size_t mud_colour_words = 8268;

void take_mud_words(Session& session, FrameTextures& textures) {
    {
        auto scene = session::read(session.scene_vars);
        for (std::size_t k = 0; k < 3; ++k) textures.mud_textures.rgb[k] = scene->u32(mud_colour_words + 4 * k);
    }
    const std::uint32_t first = textures.mud_textures.first_texture;
    if (textures.store == nullptr || first == 0 || first >= gfx::texture_record_count) return;
    const std::uint32_t width = textures.store->textures.system.textures[first].width;
    textures.mud_textures.size_shift = width >= 256 ? 0 : width >= 128 ? 1 : 2;
}

// The car sounds of the frame, into the frame's noted drawing: the two views' cars are the players'
// cars whose effects they update (cars 2 and 3 for a third and fourth player).
Status run_car_sounds(Session& session, FrameContext& context) {
    sound::CarSoundsContext* sounds = context.car_sounds;
    if (sounds == nullptr) return ok();
    sounds->recorder = context.owner.scratch[0].recorder;
    sounds->replay_mode = session.replay_mode.read()->u32(sections::replay_mode::mode);
    {
        const auto view = session.race.view.read();
        sounds->player_cars[0] = view->u32(view_cell::view1_car);
        sounds->player_cars[1] = view->u32(view_cell::view2_car);
        // The viewer's panel holds the picture: the engines' revs are not carried on meanwhile.
        sounds->step.replay_hold = view->u32(view_cell::viewer_hold) != 0;
    }
    sounds->plain_player_count = owner_shared::player_count(session);
    return sound::car_sounds_all(*sounds);
}

// Steps 4 to 13 and 15 to 16 of the frame, between the snapshots' start and the blend's undo.
Status frame_steps(Session& session, FrameContext& context, blend::BlendList& list) {
    FrameOwner& owner = context.owner;
    std::uint32_t first_car = 0, views = 1, car_base = 0, view1_on = 0, view2_on = 0;
    std::uint32_t handles[2]{};
    {
        auto view = session.race.view.read();
        handles[0] = view->u32(view_cell::view1_car);
        handles[1] = view->u32(view_cell::view2_car);
        views = view->u32(view_cell::views);
        car_base = view->u32(view_cell::car_base);
        view1_on = view->u32(view_cell::view1_on);
        view2_on = view->u32(view_cell::view2_on);
    }
    if (handles[0] == 0 || handles[1] == 0) return bad(null_view_block);
    first_car = blocks_store::checked_handle_car(handles[0]);
    const std::uint32_t second_car = blocks_store::checked_handle_car(handles[1]);
    if (views < 1) views = 1;
    if (views > 4) views = 4;

    {
        auto hud = session.frame.hud_state.read();
        if (hud->u32(hud_state::first_wanted_texture) != 0 && owner.wanted_texture_slots[0] >= slot_room)
            return bad(wanted_slot_past);
        if (hud->u32(hud_state::second_wanted_texture) != 0 && owner.wanted_texture_slots[1] >= slot_room)
            return bad(wanted_slot_past);
    }
    ZELK_TRY(call(context.steps.shown_cars, session, context));

    session.race.more_than_two_views = more_than_two_views(owner_shared::player_count(session), context.replay) ? 1 : 0;
    if (views > 2)
        for (std::uint32_t slot = 0; slot < views; ++slot)
            owner.slots[slot].plain.write<PlainCell::PolygonState>()->set_u8(
                view_cleared_byte - payload_at(PlainCell::PolygonState), 0);

    if (first_car >= blocks::car_count) return bad(frame_view::car_past_blocks);
    std::array<std::uint32_t, 4> bits{};
    bits[0] = ZELK_TRY(option_bits_of(session, first_car));
    bits[1] = ZELK_TRY(option_bits_of(session, second_car));
    if (views >= 3) {
        if (car_base >= 6) return bad(frame_view::car_past_blocks);
        bits[2] = ZELK_TRY(option_bits_of(session, car_base + 2));
        if (views == 4) bits[3] = ZELK_TRY(option_bits_of(session, car_base + 3));
    }
    if (view1_on == 0) bits[0] = bits[2] = 0;
    if (view2_on == 0) bits[1] = bits[3] = 0;
    {
        auto hud = session.frame.hud_state.write();
        for (std::size_t v = 0; v < 4; ++v) hud->set_u32(hud_state::view_option_bits + 4 * v, bits[v]);
    }

    for (std::size_t slot = 0; slot < 4; ++slot)
        owner.slots[slot].plain.write<PlainCell::FrameCounts>()->set_u32(
            plain_slot::cars_drawn - payload_at(PlainCell::FrameCounts), 0);

    std::uint32_t word_1680 = 0, word_1684 = 0;
    {
        auto scene = session::read(session.scene_vars);
        owner.scene_bit_1696 = (scene->u32(scene_word_1696) >> 1) & 1;
        owner.scene_bit_1692 = scene->u32(scene_word_1692) & 1;
        word_1680 = scene->u32(scene_word_1680);
        word_1684 = scene->u32(scene_word_1684);
    }
    {
        auto hud = session.frame.hud_state.write();
        hud->set_u32(hud_state::stage_bar, hud->u32(hud_state::view_option_bits) & stage_bar_bit);
    }
    std::uint8_t camera_mode = 0;
    if (word_1680 != 0 || word_1684 != 0) {
        const auto snapshot = ZELK_TRY(frame_view::car_snapshot(session, first_car));
        camera_mode = snapshot.u8(frame_view::snapshot_at::camera_mode_is_2_or_3);
    }
    session.frame.camera_mode.write()->set_u8(camera_mode_cell::first_view_mode, camera_mode);
    // That byte is the mirror shown this frame, whose picture the texture step copies; a race
    // that never made the mirror's texture leaves the step off.
    context.textures.mirror_shown = camera_mode != 0 && context.textures.mirror_texture >= 0;
    owner.frame_word = 1;

    ZELK_TRY(run_car_sounds(session, context));

    // The views reach as far as the loaded course's grid reach, the scene work's mirror word.
    context.mirror.mirror_word = session::read(session.scene_vars)->i32(blocks::scene_grid_reach);
    // Switch 9 "View marks", which a stage load sets on: the effects on the views, the mirror's
    // picture among them.
    context.mirror.mirror_byte = owner_frame::view_marks(session);
    // The finish scene's race shows no mirror: the finish sets the Session's byte while it runs.
    context.mirror.finish_routine = *session.finish_running.read();
    context.mirror.camera = session.camera_constants;

    reset_overlay_place(session, context, owner.slots[overlay_slot]);
    reset_overlay_place(session, context, owner.slots[0]);
    reset_overlay_place(session, context, owner.slots[1]);
    if (views > 2) reset_overlay_place(session, context, owner.slots[2]);
    if (views == 4) reset_overlay_place(session, context, owner.slots[3]);

    take_mud_words(session, context.textures);
    // The cars' parts are placed before the texture step, so before the views draw the cars.
    ZELK_TRY(call(context.steps.car_parts, session, context));
    ZELK_TRY(throw_mud_texels(session, context, list));
    // From the views on, the frame's drawing is a scene frame, until the HUD.
    if (draw_calls::DrawRecorder* main = owner.scratch[0].recorder) draw_calls::fans::mark_scene_frame(*main);
    ZELK_TRY(view_scratch(session, context, views));
    ZELK_TRY(lay_skids(session, context));
    return ok();
}

// Ends the snapshots when the frame leaves, whichever way it leaves.
struct SnapshotsEnd {
    Session& session;
    ~SnapshotsEnd() {
        try {
            frame_view::end_car_snapshots(session);
        } catch (...) {
            // Already on the fatal path: the table is marked absent at the next frame's start.
        }
    }
};

}  // namespace

scene::MirrorInputs place_inputs(Session& session, FrameContext& context) {
    scene::MirrorInputs inputs = context.owner.view_size;
    inputs.screen_width = context.frame.width();
    inputs.screen_height = context.frame.height();
    inputs.depth_word = context.mirror.mirror_word;
    if (inputs.constants == nullptr) inputs.constants = &session.physics_constants;
    auto view = session::read(session.view_block);
    inputs.view_scale = view->f32(13 * 4);
    return inputs;
}

void reset_overlay_place(Session& session, FrameContext& context, ViewSlot& slot) {
    const scene::MirrorInputs inputs = place_inputs(session, context);
    scene::ViewPlace place = scene::place_of(slot.plain);
    place.width = context.frame.width();
    place.height = context.frame.height();
    place.origin_x = 0;
    place.origin_y = 0;
    place.scale_word = 256;
    scene::store_place(slot.plain, place);
    scene::scale_mirror_place(inputs, slot.plain);
}

namespace blend {
Status undo_frame_blend(Session& session, BlendList& list, FrameContext& context) {
    if (list.empty()) return ok();
    list.restore_cars();
    frame_view::take_car_snapshots(session);
    Status parts = context.steps.car_parts ? context.steps.car_parts(session, context) : ok();
    frame_view::end_car_snapshots(session);
    return parts;
}
}  // namespace blend

namespace {
// Ends the scene frame however the frame leaves: a frame that ends early leaves no scene frame
// to the next drawing.
struct RaceSceneFrameEnd {
    draw_calls::DrawRecorder* recorder;
    ~RaceSceneFrameEnd() {
        if (recorder != nullptr) recorder->scene_frame = 0;
    }
};
}  // namespace

Status draw_race_frame(Session& session, FrameContext& context) {
    const RaceSceneFrameEnd scene_frame_end{context.owner.scratch[0].recorder};
    float t = 1.0f;
    if (context.blend_fraction != nullptr) t = blend::take_fraction(*context.blend_fraction);
    const bool blending = context.frame_blend && t < 1.0f && context.blend_records;
    blend::BlendList list = blending ? blend::blend_cars(session, *context.blend_records, t) : blend::BlendList(session);
    frame_view::take_car_snapshots(session);
    SnapshotsEnd end{session};
    ZELK_TRY(frame_steps(session, context, list));
    return blend::undo_frame_blend(session, list, context);
}

}  // namespace zelk::race
