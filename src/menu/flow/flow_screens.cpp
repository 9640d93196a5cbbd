/*
 * Runs the flows' picture screens by driving numbered steps and polling for a key. The intro and
 * wait screens each work on a fresh context, so a refusal raised inside them becomes that screen's
 * result and does not touch the caller's pending slot. Both show a picture, wait, and on key 1 run
 * step 80; the leave code then decides between ending and showing the picture again. A set quit
 * flag ends their waits without a key.
 */
#include "menu/flow/flow_screens.hpp"

#include "menu/flow/flow_world.hpp"
#include "menu/flow/leave_flags.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/access.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::menu::flow {
namespace {

bool quitting(FlowContext& f) { return f.owners.system->window.quit.load() != 0; }

std::uint32_t now(FlowContext& f) { return screen_world().game_clock(f.owners); }

// One turn of a wait: 10 ms of sleep, then the window's events.
void wait_turn(FlowContext& f) {
    screen_world().sleep_ms(wait_slice_ms);
    screen_world().follow_window(f.owners);
}

std::uint8_t take_key(FlowContext& f) { return flow_world().take_pending_key(f.owners); }

// A screen's end: a refusal left pending in its own context takes the place of its result.
StepResult settled(FlowContext& f, StepResult result) {
    // An error already in hand comes first; a refusal still pending beside it goes away with the
    // screen's context.
    if (!result.ok()) return result;
    if (std::optional<Error> pending = f.take_pending()) return *std::move(pending);
    return result;
}

StepResult pending_or(FlowContext& f, std::uint8_t value) {
    if (std::optional<Error> pending = f.take_pending()) return *std::move(pending);
    return value;
}

// The intro from its speech (step 2) to its end: 0 for a finished speech, else the key that
// cut it short (the waits end without a key only once the quit flag is set or the speech ends).
Result<std::optional<std::uint8_t>> intro_waits(FlowContext& f) {
    const std::uint32_t volume = (*f.menus.options_store.read())[speech_volume_word];
    ZELK_TRY(run_kind(f, 75, volume));
    ZELK_TRY(run_kind(f, 76));
    {
        // The block gives the loop store back before the picture and the steps run, since code
        // they reach may borrow it.
        auto loop = f.menus.loop_store.write();
        loop->event_left = 0;
        loop->leave_screen = 0;
    }
    f.menus.pages_store.write()->answer = 0;
    ZELK_TRY(show_flow_picture(f, false));
    // The key taken and dropped after this check is one pressed before the picture was up; left in
    // place, it would end the wait at its first turn.
    ZELK_TRY(pending_or(f, 0));
    (void)take_key(f);
    ZELK_TRY(run_kind(f, 79));
    ZELK_TRY(pending_or(f, 0));

    const std::uint32_t start = now(f);
    for (;;) {
        wait_turn(f);
        if (const std::uint8_t key = take_key(f)) return std::optional<std::uint8_t>{key};
        // The end of the speech is not looked at here, so a short speech still leaves the picture
        // up for 3000 ms. The unsigned difference survives a clock that wraps: start 4294967290
        // and now 10 give 16 ms.
        if (quitting(f) || now(f) - start >= intro_least_ms) break;
    }
    for (;;) {
        ZELK_TRY(pending_or(f, 0));
        wait_turn(f);
        // The speech is tested before the key, so a key arriving in the turn the speech stops
        // stays pending and the result is empty.
        if (flow_world().speech_playing(f.owners) != 1 || quitting(f)) return std::optional<std::uint8_t>{};
        ZELK_TRY(pending_or(f, 0));
        if (const std::uint8_t key = take_key(f)) return std::optional<std::uint8_t>{key};
    }
}

StepResult intro_body(FlowContext& f) {
    if (system::owner::read(f.menus.events, [](const EventStore& e) { return e.resumed; }) == 1) return std::uint8_t{0};
    for (;;) {
        const std::optional<std::uint8_t> key = ZELK_TRY(intro_waits(f));
        if (!key) return std::uint8_t{0};
        if (*key != leave_key) return run_kind(f, 77);
        // Key 1 stops the speech before the question is asked. If the answer is to stay, the loop
        // starts the speech and the picture over from the beginning.
        ZELK_TRY(run_kind(f, 77));
        ZELK_TRY(run_kind(f, 80));
        if (leave_code(f) == 1) return run_kind(f, 77);
    }
}

StepResult wait_body(FlowContext& f) {
    for (;;) {
        ZELK_TRY(show_flow_picture(f, true));
        std::uint8_t key = 0;
        while (key == 0) {
            ZELK_TRY(run_kind(f, 79));
            ZELK_TRY(pending_or(f, 0));
            key = take_key(f);
            // The window closing ends the wait as a key would that does not ask to leave.
            if (key == 0 && quitting(f)) break;
        }
        // Key 5 ends the wait here, and so does the 0 left by a closing window; only key 1 goes on
        // to the question.
        if (key != leave_key) break;
        ZELK_TRY(run_kind(f, 80));
        if (leave_code(f) == 1) break;
    }
    // The byte is taken anew, so the result is a key pressed after the one that ended the wait, or
    // 0.
    return pending_or(f, take_key(f));
}

}  // namespace

StepResult intro_screen(FlowContext& flow) {
    FlowContext own = fresh_context(flow);
    return settled(own, intro_body(own));
}

StepResult wait_screen(FlowContext& flow) {
    FlowContext own = fresh_context(flow);
    return settled(own, wait_body(own));
}

StepResult show_flow_picture(FlowContext& flow, bool second) {
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    LoopContext context = loop_context(flow);
    const std::uint8_t mark = ZELK_TRY(flow_world().picture_screen(context, second));
    if (mark != 0) return Error::fatal(picture_not_shown, "");
    return run_kind(flow, 78);
}

Status present_picture(FlowContext& flow) {
    ScreenWorld& screen = screen_world();
    screen.follow_window(flow.owners);
    // The events just taken may have set the flag. The step is then Ok without drawing, and the
    // waiting loops test the flag themselves.
    if (quitting(flow)) return ok();
    if (Status washed = screen.wash(flow.owners); !washed.ok()) return Error::bad_input(washed.error().text);
    flow_world().show_frame(flow.owners);
    return ok();
}

StepResult ask_to_leave(FlowContext& flow) {
    // An answer of 1 left from an earlier question would otherwise still stand if the loop ended
    // without writing one.
    clear_leave_code(flow.menus);
    if (quitting(flow)) {
        flow.menus.pages_store.write()->answer = 1;
        (void)settle_leave_flags(flow.menus);
        return std::uint8_t{0};
    }
    LoopContext context{flow.owners, flow.menus, flow.plain, no_carry};
    const Status asked = flow_world().run_loop(leave_question_loop, context);
    (void)settle_leave_flags(flow.menus);
    // The flags are settled before the loop's error is passed on, so a failed question does not
    // leave them half set.
    return step_result(asked);
}

Status play_tune_after_race(race::LaunchContext& context) {
    const std::uint32_t carried = race::state_store::race_settings(*context.owners.session);
    context.owners.screens->flow_store.write()->race_word = carried;
    return race::rally::run_rally_step(context, race::LaunchStep::PlayTune3);
}

}  // namespace zelk::menu::flow
