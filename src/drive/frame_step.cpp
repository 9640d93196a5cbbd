/*
 * Carries one race frame from the window's events to the shown picture. The 3D scene and the
 * overlay come first, a running picture series writes its file next, and the 2D texts are drawn
 * last, so the file is written before this frame's texts. An error ends the frame at once, while a
 * screen that cannot be locked ends it quietly with success. The cars' notices get their part of
 * the screen from notice_layout and view_box; the race notices come from a shared list, used under
 * its lock. The game clock times the notices and the race, and a picture series holds that clock
 * and moves it by hand.
 */
#include "drive/frame_step.hpp"

#include "debug/profile_counters.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "drive/car_fields.hpp"
#include "hud/views/view_scratch.hpp"
#include "race/credits/credits_script.hpp"
#include "race/views/player_cars.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "files/paths/resolve_path.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "video/capture/render_clock.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/core/race/owners.hpp"
#include "drive/credits_words.hpp"

namespace zelk::drive {
namespace {

// Positions counted from 0. The loop in advance_picture_counter counts down with an unsigned
// index, so the first position must stay above 0 for it to end.
constexpr std::size_t counter_first = 4;
constexpr std::size_t counter_last = 9;

// The first picture freezes the clock at the present time, and each later one finds it frozen
// already. Adding interval_ms after every picture makes game time pass evenly, however long the
// writing takes: with 40 ms, ten pictures cover 400 ms.
Status picture_series(RaceContext& context) {
    PictureSeries& series = context.race.pictures;
    const std::uint32_t now = system::milliseconds(context.clock);
    {
        std::lock_guard hold(context.clock.lock);
        if (context.clock.frozen == 0) {
            context.clock.frozen = 1;
            context.clock.frozen_value = now;
        }
    }
    // The counter rises before the name is used, so a series whose name holds 000000 writes its
    // first picture as 000001.
    advance_picture_counter(series.name);
    const auto* end = static_cast<const char*>(std::memchr(series.name.data(), 0, series.name.size()));
    if (end == nullptr) return Error::bad_input("a text with no end in its allocation");
    const std::string name(static_cast<const char*>(series.name.data()), end);
    // The name comes with the replay: it must stay inside the game folder.
    const std::string path = ZELK_TRY(files::resolve_checked_path(name));
    // A screen that cannot be locked costs this picture, but its number is used up and the clock
    // still moves on. A failed write returns before the clock moves.
    if (context.hooks.lock_screen(context)) ZELK_TRY(context.hooks.write_picture(context, path));
    std::lock_guard hold(context.clock.lock);
    context.clock.frozen_value += series.interval_ms;
    return ok();
}

// What the credits see of this frame: the race's screen, the game clock, the lexicon's texts
// printed in the owner's typefaces (nothing printed without a lexicon or a picture owner) and the
// typefaces' line steps, and the frame's hold byte (bit 0 keeps rolled-off credits from ending).
race::credits::Frame credits_frame(RaceContext& context) {
    // The two callbacks keep the owner and text pointers, not copies, so the frame must not
    // outlive them.
    race::credits::Frame frame;
    frame.width = static_cast<std::int32_t>(context.race.screen_width);
    frame.height = static_cast<std::int32_t>(context.race.screen_height);
    frame.now = system::milliseconds(context.clock);
    frame.held = (*context.session.race.frame_hold.read() & 1) != 0;
    gfx::GfxOwner* owner = context.loop_handles != nullptr ? context.loop_handles->gfx : nullptr;
    frame.line_height = [owner](std::uint32_t face) {
        // Built once, on the first call, and measured from only when there is no picture owner.
        static gfx::TypefaceTable initial = gfx::initial_typefaces();
        return gfx::typeface_slot(owner != nullptr ? owner->glyph_store.typefaces : initial, face).line_step;
    };
    frame.print = [owner, texts = context.texts](std::uint16_t text, std::uint32_t face, std::int32_t x,
                                                  std::int32_t y) -> Status {
        if (owner == nullptr || texts == nullptr) return ok();
        gfx::GameTextBuffer buffer;
        return gfx::print_game_text_status(*texts, static_cast<strings::TextId>(text), face, x, y, *owner, buffer);
    };
    return frame;
}

// Draws at most one notice per view, for up to four views. A view without a place in the layout,
// without a car or with its notice unlit is passed over, and the others still get theirs.
Status car_notices(RaceContext& context) {
    const std::uint32_t code = notice_layout(context);
    const std::uint32_t views = std::min<std::uint32_t>(race::owner_shared::views(context.session), 4);
    for (std::uint32_t view = 0; view < views; ++view) {
        const auto box =
            view_box(code, view, views, context.race.screen_width, context.race.screen_height);
        if (!box) continue;
        // The view's car: views 0 and 1 by their players' handles, later views from the car base.
        const auto [names_car, car] = race::player_car(context.session, view);
        if (!names_car) continue;
        std::uint32_t text_id = 0;
        {
            // The block reference lives only in this scope: the text number is copied out, and the
            // reference is gone before the drawing hook runs.
            auto cars = race::blocks_store::car_blocks_ref(context.session);
            physics::CarCRef block(cars->data() + car * blocks::car_size);
            if (!car_notice_on(block)) continue;
            text_id = block.u32(car::msgprepp);
        }
        context.hooks.draw_scaled_text(context, context.hooks.text_of(text_id), *box, 132);
    }
    return ok();
}

// Shows one notice at a time, the front one. A notice's 5 seconds start when it is first reached
// here, not when it was added, so waiting in the list costs it nothing.
void race_notices_step(RaceContext& context) {
    const std::int64_t now = system::milliseconds(context.clock);
    auto& notices = race_notices();
    std::lock_guard hold(notices.lock);
    while (!notices.list.empty()) {
        RaceNotice& first = notices.list.front();
        // A negative shown_at means not shown yet.
        if (first.shown_at < 0) first.shown_at = now;
        const std::int64_t shown = now - first.shown_at;
        if (shown < notice_life_ms) {
            if (race_notice_lit(shown)) {
                const ViewBox screen{0, 0, static_cast<std::int32_t>(context.race.screen_width),
                                     static_cast<std::int32_t>(context.race.screen_height)};
                context.hooks.draw_scaled_text(context, notice_text(context.hooks.text_of(first.text_id), first.text),
                                               screen, 160);
            }
            // Returns in the dark half of the blink too, so the next notice cannot appear between
            // two flashes.
            return;
        }
        // The loop goes on after removing an ended notice, so the next one starts in the same
        // frame.
        notices.list.pop_front();
    }
}

}  // namespace

void no_overlay(RaceContext&) {}

// Adds one from the last digit leftwards: a 9 becomes 0 and carries, and the first smaller digit
// takes the carry and ends the loop. 000199 turns two 9s to 0 and raises the 1, giving 000200.
void advance_picture_counter(PictureName& name) {
    for (std::size_t at = counter_last; at >= counter_first; --at) {
        if (name[at] < '9') {
            ++name[at];
            return;
        }
        name[at] = '0';
    }
}

std::optional<std::string> frame_rate_text(float rate) {
    // Kept for a rate that is not a number or does not fit 32 bits. The 64-bit type lets the sign
    // be dropped below without overflow, so such a rate prints as 2147483648.
    std::int64_t rounded = std::numeric_limits<std::int32_t>::min();
    const double nearest = std::nearbyint(static_cast<double>(rate));
    if (!std::isnan(nearest) && nearest >= -2147483648.0 && nearest <= 2147483647.0)
        rounded = static_cast<std::int64_t>(nearest);
    if (rounded == 0) return std::nullopt;
    return fmt::format("fps: {}", rounded < 0 ? -rounded : rounded);
}

std::optional<ViewBox> view_box(std::uint32_t code, std::uint32_t view, std::uint32_t views, std::uint32_t w,
                                std::uint32_t h) {
    auto box = [](std::uint32_t x, std::uint32_t y, std::uint32_t bw, std::uint32_t bh) {
        return ViewBox{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(bw),
                       static_cast<std::int32_t>(bh)};
    };
    // The one uneven layout: view 0 has the whole upper half, and views 1 and 2 share the lower
    // half.
    if (code == 5) {
        if (view == 0) return box(0, 0, w, h >> 1);
        if (view == 1) return box(0, h >> 1, w >> 1, h >> 1);
        if (view == 2) return box(w >> 1, h >> 1, w >> 1, h >> 1);
        return std::nullopt;
    }
    std::uint32_t columns = 1, rows = 1;
    switch (code) {
        case 0: columns = 1, rows = 2; break;
        case 1: columns = 2, rows = 1; break;
        case 2: columns = 2, rows = 2; break;
        case 3: columns = 1, rows = views; break;
        case 4: columns = views, rows = 1; break;
        default: return std::nullopt;
    }
    // Codes 3 and 4 with no views give a zero count, which must be refused before the divisions
    // below.
    if (columns == 0 || rows == 0 || view >= columns * rows) return std::nullopt;
    // Whole-number division leaves any remainder at the right and lower edges uncovered.
    const std::uint32_t cell_w = w / columns, cell_h = h / rows;
    // Views fill the rows from left to right. Code 2 on 640 x 480 has cells of 320 x 240, so view
    // 3 falls in column 1, row 1, at (320, 240).
    return box(cell_w * (view % columns), cell_h * (view / columns), cell_w, cell_h);
}

std::uint32_t notice_layout(const RaceContext& context) {
    namespace shared = race::owner_shared;
    Session& session = context.session;
    const bool playback = session.replay_mode.read()->u32(sections::replay_mode::mode) == 2;
    const std::uint32_t view_switch = shared::view_switch(session);
    // The limit of 256 ensures that the cast below loses no bits of the switch.
    if (playback && view_switch < 256) {
        const race::CameraKind kind =
            race::camera_kind(static_cast<std::uint8_t>(view_switch), session.race.more_than_two_views != 0);
        if (kind.kind == race::shows_car_list) return kind.value;
    }
    // The frame views' own layout byte of three or four views.
    const std::uint32_t views = std::clamp<std::uint32_t>(shared::views(session), 3, 4);
    return race::layout_byte(views, shared::split_mode(session), shared::split_choice(session));
}

bool car_notice_on(ImageCRef<blocks::car_size> car) {
    if (car.u8(car::notice_hidden) != 0 || car.u8(car::msgvalid) == 0) return false;
    if (car.u32(car::msgprepp) == 0) return false;
    const std::int32_t flash = car.i32(car::msgflash);
    // A flash period below 1 means a steady notice, and leaving here also keeps zero out of the
    // remainder below.
    if (flash < 1) return true;
    const auto period = static_cast<std::uint32_t>(flash);
    // Lit in the first half of each period: with 30, timer values 0 to 14 are lit and 15 to 29
    // dark. A period of 1 has a half of 0 and is never lit.
    return car.u32(car::msgtimer) % period < period / 2;
}

std::string notice_text(std::string_view added, std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < added.size(); ++i) {
        // At the last character substr gives a single one, so a lone brace there is copied as it
        // is. The inserted text is not searched for further marks.
        if (added.substr(i, 2) == "{}") {
            out += text;
            ++i;
            continue;
        }
        out += added[i];
    }
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Status frame_step(RaceContext& context, const Overlay& overlay) {
    RaceHooks& hooks = context.hooks;
    hooks.follow_window(context);
    if (hooks.window_closed(context)) hooks.leave_on_close(context);
    // Window events are handled before this, so a race that skips drawing still follows its
    // window.
    if (context.race.skip_drawing == 1) return ok();

    // The frame's 3D begins from the standard 3D states.
    if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder()) {
        const bool mipmapping =
            race::owner_shared::settings::read(context.session)->u32(race::settings_cell::mipmapping) != 0;
        draw_calls::states::set_3d_states(*recorder, mipmapping, context.race.display);
    }
    {
        const debug::TimedRun timed(debug::profile_counters().scene);
        ZELK_TRY(hooks.draw_race_frame(context));
    }
    overlay(context);
    if (context.race.pictures.on == 1) ZELK_TRY(picture_series(context));
    const bool headless = pacing::inputs().headless.load();
    video::note_drawn_frame();
    // Without the lock nothing more is drawn or shown, and the race time stays as it was.
    if (!hooks.lock_screen(context)) return ok();

    if (in_credits_race(context.session)) ZELK_TRY(race::credits_script(context.session, credits_frame(context), true));
    if (race::owner_frame::frame::read(context.session)->u32(race::frame_cell::scratch) != 0 && !headless) {
        if (auto text = frame_rate_text(context.race.frame_rate)) ZELK_TRY(hooks.draw_text(context, *text, 400, 4));
    }
    if (race::owner_shared::views(context.session) >= 3 && context.race.view_labels_off == 0) ZELK_TRY(car_notices(context));
    race_notices_step(context);

    // The race time moves only with a frame that was really shown.
    if (hooks.show_frame(context)) {
        context.race.race_time = system::milliseconds(context.clock);
        context.race.race_elapsed = context.race.race_time - context.race.race_start;
    }
    return ok();
}

}  // namespace zelk::drive
