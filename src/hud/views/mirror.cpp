/*
 * Places and draws the rear-view mirror of a view. mirror_place turns a place in an 800 by 600
 * layout into a screen rectangle; frame_views writes that rectangle into the slot, draws a black
 * backdrop over it and then the scene behind the car. It reads the race state from the worker copy
 * when given one and from the live session otherwise, so it works in both serial and parted
 * drawing. The slot's camera scale is changed only while the mirror is drawn and is put back on
 * every way out.
 */
#include "hud/views/mirror.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "debug/profile_counters.hpp"
#include "draw_calls/states/states.hpp"
#include "hud/views/view_entries.hpp"
#include "hud/views/view_results.hpp"
#include "hud/views/view_scene_hook.hpp"
#include "scene/workers/profile_timer.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

struct DesignPlace {
    std::uint32_t x, y;
};
// Ordered by mirror_place_index: three arrangements for player 0, three for player 1, with the
// stage bar shown, then the same six without it. Most of the latter sit higher, as the first does
// at 16 instead of 48.
constexpr std::array<DesignPlace, 12> design_places{{
    {605, 48}, {214, 36}, {605, 4}, {605, 48}, {616, 36}, {605, 321},
    {605, 16}, {214, 4}, {605, 4}, {605, 16}, {616, 4}, {605, 305},
}};
constexpr std::uint32_t mirror_width = 179, mirror_height = 64;
constexpr std::size_t camera_scale_word = 13 * 4;
constexpr std::int32_t depth_far = 0xF80000, depth_near = 0x80000;
// The depth of the far end, where a cleared depth buffer stands.
constexpr float mirror_backdrop_depth = 1.0f;

std::uint64_t even(std::uint64_t v) {
    // Rounds down to an even number: 229 gives 228, 228 stays.
    return v & ~std::uint64_t{1};
}

// A floating value floored and held to 0..4,294,967,295.
std::uint64_t floor_clamped(double v) {
    // Written as a negation so that a NaN gives 0 as well as zero and negative values.
    if (!(v > 0)) return 0;
    const double f = std::floor(v);
    return f >= 4294967295.0 ? 4294967295u : static_cast<std::uint64_t>(f);
}

}  // namespace

std::uint32_t mirror_place_index(std::uint32_t arrangement, std::uint32_t player, bool stage_bar_shown) {
    // One to one for arrangements 0 to 2 and players 0 and 1. Arrangement 2, player 1, no bar
    // gives 2 + 3 + 6 = 11, the last row.
    return arrangement + 3 * player + (stage_bar_shown ? 0 : 6);
}

Result<MirrorRect> mirror_place(std::uint32_t index, std::uint32_t arrangement, std::uint32_t screen_width,
                                std::uint32_t screen_height, std::uint8_t aspect_mode) {
    if (index >= design_places.size()) return Error::bad_input(std::string(mirror_place_past));
    const std::uint64_t x = design_places[index].x, y = design_places[index].y;
    const std::uint64_t W = screen_width, H = screen_height;
    const std::uint8_t mode = std::min<std::uint8_t>(aspect_mode, 3);
    // K is the width of the area the mirror is laid out in and L its left margin. On 2560 by 1080,
    // mode 2 gives K = 1920 and L = 320. K never exceeds the screen, so on a narrower one the
    // margin is 0.
    std::uint64_t K = W;
    if (mode == 1) K = 4 * H / 3;
    if (mode == 2) K = 16 * H / 9;
    if (mode == 3) K = 21 * H / 9;
    K = std::min(K, W);
    const std::uint64_t L = mode == 0 ? 0 : (W - K) / 2;

    // The mirror's centre, 89.5 being half its width of 179; it decides which side the mirror is
    // held to.
    const double c = static_cast<double>(x) + 89.5;
    const double Kd = static_cast<double>(K), Hd = static_cast<double>(H);
    auto anchor = [&](double f) {
        // The width left over once the 800 layout is scaled by f. A mirror in the left third gets
        // none of it, one in the middle half, one on the right all; arrangement 1 knows only left
        // and right. It turns negative when the scaled layout is wider than K.
        const double right = Kd - 800.0 * f;
        if (arrangement == 1) return c < 400.0 ? 0.0 : right;
        if (c < 266.66666) return 0.0;
        if (c > 533.3333) return right;
        return right * 0.5;
    };
    auto vertical = [&](double f) {
        const double yd = static_cast<double>(y);
        // The centre, 32 below y, picks the edge that y is measured from: the top, the bottom, or
        // the middle of the screen in between.
        if (y + 32 < 200) return yd * f;
        if (y + 32 > 400) return Hd - (600.0 - yd) * f;
        return Hd * 0.5 + (yd - 300.0) * f;
    };
    // True when a scaled place would reach 2 to the power 32 and no longer fit the rectangle's
    // 32-bit fields.
    auto overflows = [&] { return K * x >= 800ull << 32 || H * y >= 600ull << 32; };

    std::uint64_t X = 0, Y = 0, U = 0, V = 0;
    // An exact 4:3 area needs only whole numbers. 1024 by 768 with place 605, 48 gives 774, 60 and
    // a size of 228 by 80.
    if (3 * K == 4 * H) {
        if (overflows()) return Error::bad_input(std::string(mirror_place_overflows));
        X = L + even(K * x / 800), Y = even(H * y / 600);
        U = even(mirror_width * K / 800), V = even(mirror_height * H / 600);
    } else if (3 * K > 4 * H) {
        if (overflows()) return Error::bad_input(std::string(mirror_place_overflows));
        // A wider area scales by height alone, so the mirror isn't stretched. On 1920 by 1080 in
        // mode 0, f is 1.8 and the spare width 480, so x 605 becomes 480 + 1089 = 1569, made even
        // as 1568.
        const double f = Hd / 600.0;
        X = floor_clamped(anchor(f) + static_cast<double>(L) + static_cast<double>(x) * f);
        Y = even(H * y / 600);
        U = even(floor_clamped(mirror_width * f));
        V = even(mirror_height * H / 600);
    } else if (arrangement == 0) {
        // A narrower area doesn't shrink to the width at once: the scale follows the height until
        // K / 0.729 falls below it. At 1000 by 1000 f is 1.67, the spare width is -333, and x 605
        // lands at 674.
        const double f = std::min(Hd, Kd / 0.7291666666666667) / 600.0;
        X = floor_clamped(anchor(f) + static_cast<double>(L) + static_cast<double>(x) * f);
        Y = floor_clamped(vertical(f));
        U = even(floor_clamped(mirror_width * f));
        V = even(floor_clamped(mirror_height * f));
    } else {
        if (overflows()) return Error::bad_input(std::string(mirror_place_overflows));
        const double f = Kd / 800.0;
        X = L + even(K * x / 800);
        Y = floor_clamped(vertical(f));
        // The height is scaled by the width K too, which keeps the mirror's shape.
        U = even(mirror_width * K / 800), V = even(mirror_height * K / 800);
    }
    // An odd margin can make X odd again: 171 + 774 = 945 becomes 944.
    X = even(X);
    return MirrorRect{static_cast<std::uint32_t>(X), static_cast<std::uint32_t>(Y), static_cast<std::uint32_t>(U),
                      static_cast<std::uint32_t>(V)};
}

namespace {

// The mirror's screen area is the HUD's box: the display option's hud_box (larger values as 3).
std::uint8_t mirror_aspect_of(const ViewSettings& settings) {
    // Capped before the narrowing, since a value of 256 cut to eight bits would turn into 0.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(settings.hud_box, 3));
}

}  // namespace

MirrorProfile& mirror_profile() {
    static MirrorProfile profile;
    return profile;
}

Status frame_views(ViewWork& work, const WorkerCopy* copy) {
    // Stored first because draw_view_scene gets only the work and finds the copy through it.
    work.copy = copy;
    Session& session = work.session;
    FrameContext& context = work.context;
    ViewSlot& slot = work.slot;
    const MirrorWords& words = context.mirror;
    MirrorProfile& profile = words.profile != nullptr ? *words.profile : mirror_profile();
    const std::atomic<std::uint8_t>& timing = words.timing != nullptr ? *words.timing : debug::profiler_switch();
    const std::uint32_t player = resolve_player(session, copy, slot.player_choice);
    ZELK_TRY(copy_view_car_block(session, copy, slot, player));
    const scene::workers::ProfileTimer mirror_timer(timing);
    prepare_slot_cameras(session, slot, copy != nullptr ? copy->camera.data() : nullptr);

    const bool shown = words.finish_routine == 0 && words.credits_race == 0 &&
                       (words.mirror_byte != 0 || context.settings.mirror_always);
    SceneReport report;
    bool drawn = false;
    if (shown) {
        const std::int32_t k = 32 * words.mirror_word;
        // Read before the overwrite below: it is needed both to restore the camera and as the view
        // scale for scale_mirror_place.
        const float saved = slot.plain.read<PlainCell::Camera>()->f32(camera_scale_word);
        slot.plain.write<PlainCell::Camera>()->set_f32(camera_scale_word, words.camera.s);
        // Also runs when mirror_place or the scene drawing returns early with an error.
        struct PutBack {
            ViewSlot& slot;
            float value;
            ~PutBack() { slot.plain.write<PlainCell::Camera>()->set_f32(camera_scale_word, value); }
        } put_back{slot, saved};

        std::uint32_t arrangement = 0;
        if (copy != nullptr) {
            arrangement = copy->split_mode;
        } else {
            arrangement = owner_shared::split_mode(session);
        }
        bool stage_bar = false;
        if (copy != nullptr) {
            stage_bar = copy->stage_bar != 0;
        } else {
            stage_bar = session.frame.hud_state.read()->u32(hud_state::stage_bar) != 0;
        }
        const std::uint32_t index = mirror_place_index(arrangement, player, stage_bar);
        const MirrorRect rect = ZELK_TRY(mirror_place(index, arrangement, context.frame.width(),
                                                      context.frame.height(), mirror_aspect_of(context.settings)));
        const auto x0 = static_cast<std::int32_t>(rect.x), y0 = static_cast<std::int32_t>(rect.y);
        const auto x1 = static_cast<std::int32_t>(rect.x + rect.width);
        const auto y1 = static_cast<std::int32_t>(rect.y + rect.height);
        {
            scene::ViewPlace place = scene::place_of(slot.plain);
            place.origin_x = x0, place.origin_y = y0;
            place.width = rect.width, place.height = rect.height;
            place.scale_word = 256;
            scene::store_place(slot.plain, place);
        }
        {
            auto info = slot.draw_info.write();
            info->corners = {x0, y0, x1, y1};
        }
        // A local copy, so the changes below don't reach the owner's view size.
        scene::MirrorInputs inputs = context.owner.view_size;
        inputs.screen_width = context.frame.width();
        inputs.screen_height = context.frame.height();
        inputs.depth_word = 2;
        inputs.view_scale = saved;
        if (inputs.constants == nullptr) inputs.constants = &session.physics_constants;
        // Works on the place in the slot's plain cells, so that place has to be stored first.
        scene::scale_mirror_place(inputs, slot.plain);

        slot.draw_info.write()->mirror = 1;
        slot.scaled_word = k;
        {
            auto clip = slot.clip.write();
            clip->depth_far = depth_far, clip->depth_near = depth_near;
            // Both x values come first here, then both y values, unlike the corners above.
            clip->rect = {x0, x1, y0, y1};
        }
        using x87::Value;
        const Value e(words.camera.e), s(words.camera.s), q(words.camera.q);
        // The backdrop reaches past the rectangle by e on every side.
        const float left = (Value(x0) - e).f32(), right = (Value(x1) + e).f32();
        const float top = (Value(y0) - e).f32(), bottom = (Value(y1) + e).f32();
        const float far_word = ((Value(static_cast<double>(depth_far)) / s) / q).f32();
        const float near_word = ((Value(static_cast<double>(depth_near)) / s) / q).f32();
        std::array<draw_calls::ScreenVertex, 4> quad{};
        // Listed around the edge, so the fan's two triangles, 0-1-2 and 0-2-3, cover the whole
        // rectangle.
        const std::array<std::array<float, 2>, 4> corners{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
        // The quad is the mirror's backdrop: its depth goes to the far end, so that the mirror's
        // scene drawn after it shows in front of it. (Its depth word 0, written with the depth test
        // set to always, would sit nearest of all and hide every face of that scene.)
        for (std::size_t i = 0; i < quad.size(); ++i) {
            quad[i].x = corners[i][0], quad[i].y = corners[i][1];
            quad[i].z = mirror_backdrop_depth, quad[i].rhw = 0;
            quad[i].diffuse = 0xFF000000u, quad[i].specular = 0;
            quad[i].u = far_word, quad[i].v = near_word;
        }
        slot.draw_info.write()->vertex_count = 4;
        draw_calls::DrawRecorder& recorder = *work.scratch.recorder;
        draw_calls::states::set_depth_always(recorder);
        draw_calls::states::set_texture_if_on(recorder, words.texture_switch, words.texture);
        // Nor is it fogged or blended: its specular word 0, read as the fog factor, would paint it
        // in the fog colour, and the additive blend the effects leave would add its black to the
        // picture beneath. The states the views left are put back after it.
        const std::array<std::uint32_t, 2> plain_states{draw_calls::state::fog, draw_calls::state::blending};
        std::array<std::int32_t, 2> left_states{};
        for (std::size_t n = 0; n < plain_states.size(); ++n) {
            left_states[n] = recorder.states.values[plain_states[n]];
            draw_calls::states::set_state(recorder, 0, plain_states[n]);
        }
        const scene::workers::ProfileTimer quad_timer(timing);
        draw_calls::states::note_fan(recorder, quad);
        quad_timer.add_to(profile.quad_nanoseconds, profile.quads);
        for (std::size_t n = 0; n < plain_states.size(); ++n) draw_calls::states::set_state(recorder, left_states[n], plain_states[n]);
        // Must come before the scene, whose faces would otherwise still be drawn with the depth
        // test set to always.
        draw_calls::states::set_depth(recorder, 1);
        report = ZELK_TRY(draw_view_scene(work, 0));
        drawn = true;
    }
    // Reached without a mirror too: the empty report and the 0 below then replace what the slot
    // held. An error above returns before this and leaves them as they were.
    store_scene_report(slot, report, drawn);
    slot.results.write()->mirror_drawn = drawn ? 1 : 0;
    mirror_timer.add_to(profile.nanoseconds, profile.mirrors);
    return ok();
}

}  // namespace zelk::race
