/*
 * Supplies the default hooks and the process-wide race state: two flags and the notice list, each
 * a static made on first use. The default hooks look up other hooks through the context when they
 * are called, so replacing text_of or question_pad also changes what the default prepare_question
 * builds.
 */
#include "drive/race_records.hpp"

#include "shell/window/game_clock.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

RaceHooks default_hooks() {
    RaceHooks hooks;
    hooks.key_step = [](RaceContext& c) {
        shell::LoopHandles* handles = c.loop_handles;
        // Without the handles, their gfx or their window the step still succeeds, so a race can
        // run with no screen at all.
        if (handles != nullptr && handles->gfx != nullptr && handles->window != nullptr)
            (void)gfx::take_screenshot(*handles, c.session);
        return ok();
    };
    hooks.sound_step = [](RaceContext&) { return ok(); };
    hooks.read_player_input = [](RaceContext&) { return ok(); };
    hooks.follow_window = [](RaceContext&) {};
    hooks.window_closed = [](RaceContext&) { return false; };
    hooks.leave_on_close = [](RaceContext&) { panic("the window was closed during the race"); };
    hooks.draw_race_frame = [](RaceContext&) { return ok(); };
    hooks.lock_screen = [](RaceContext&) { return true; };
    hooks.show_frame = [](RaceContext&) { return true; };
    hooks.write_picture = [](RaceContext&, std::string_view) { return ok(); };
    hooks.draw_text = [](RaceContext&, std::string_view, std::int32_t, std::int32_t) { return ok(); };
    hooks.draw_scaled_text = [](RaceContext&, std::string_view, std::array<std::int32_t, 4>, std::int32_t) {};
    hooks.text_of = [](std::uint32_t) { return std::string("{}"); };
    hooks.prepare_question = [](RaceContext& c, std::uint32_t notice) {
        // Dropped first, so that a false return below cannot leave an earlier question for the
        // overlay to draw.
        c.race.question.reset();
        // The same two conditions under which ask_quit_question accepts answer 2, so the plate
        // offers the third answer just when it can be given; keep them alike.
        const bool third = c.race.third_answer_offered != 0 && race::owner_shared::game_mode(c.session) != 2;
        const QuestionPad pad = c.hooks.question_pad(c);
        // Without a pad there are no pictures and no pad hints: the plate asks in words and says
        // which key gives each answer (the cars' notice band, a name plate's width, could not hold
        // the question and its answers).
        if (pad.device_kind == no_device) {
            std::vector<std::string> answers{c.hooks.text_of(quit_yes_text), c.hooks.text_of(quit_no_text)};
            if (third) answers.push_back(c.hooks.text_of(quit_third_text));
            c.race.question = keyboard_question(c.hooks.text_of(notice), answers);
            return true;
        }
        // With a pad but the pictures switched off, false makes ask_quit_question put the text on
        // the cars instead.
        if (c.race.quit_pictures == 0) return false;
        c.race.question = prepare_question(pad, c.hooks.text_of(notice), third);
        return c.race.question.has_value();
    };
    hooks.question_pad = [](RaceContext&) { return QuestionPad{}; };
    hooks.question_hints = [](RaceContext&) { return std::optional<shell::PlayerHints>{}; };
    hooks.plate_canvas = [](RaceContext&) -> PlateCanvas* { return nullptr; };
    hooks.stop_sounds = [](RaceContext&) { return ok(); };
    hooks.start_sounds = [](RaceContext&) { return ok(); };
    hooks.countdown_sound = [](RaceContext&, std::int32_t) { return ok(); };
    hooks.tyre_change = [](RaceContext& c, bool start) -> Result<std::uint32_t> {
        auto& t = c.race.tyre_change;
        TyreChangeSteps steps;
        // These callbacks hold references to the context and its tyre words, so they are good only
        // for the length of this call.
        steps.now = [&c] { return system::milliseconds(c.clock); };
        steps.button_held = [&c] { return c.input_store.tyre_button.load() != 0; };
        steps.screen = [&c](const TyreChangeRecord& r, std::uint32_t state) {
            return c.hooks.tyre_change_screen(c, r, state);
        };
        steps.first_player_name = [&t] { return t.first_player_name; };
        return drive::tyre_change(t.record, start, t.factors, t.best, steps, t.last_time);
    };
    hooks.tyre_change_screen = [](RaceContext&, const TyreChangeRecord&, std::uint32_t) { return ok(); };
    return hooks;
}

std::atomic<bool>& steps_while_waiting() {
    static std::atomic<bool> flag{false};
    return flag;
}

// race_loop raises this after turns gives Finished; an error returns before that and leaves it as
// it was.
std::atomic<bool>& race_loop_done() {
    static std::atomic<bool> flag{false};
    return flag;
}

// The lock inside guards the list, so a caller has to hold it while reading or changing the
// entries.
RaceNotices& race_notices() {
    static RaceNotices notices;
    return notices;
}

void add_race_notice(RaceNotice notice) {
    auto& notices = race_notices();
    std::lock_guard hold(notices.lock);
    // Making room before the push keeps the list from ever passing four: with a, b, c, d held,
    // adding e leaves b, c, d, e.
    if (notices.list.size() >= race_notice_room) notices.list.pop_front();
    notices.list.push_back(std::move(notice));
}

}  // namespace zelk::drive
