/*
 * Runs a menu screen as a state machine: set-up, then frames, each followed by a look for a pick
 * or a key, until a leaving state ends it or sets it up again. The descriptor's steps run at fixed
 * points, and the codes they answer can change the next state. States talk through the menu's
 * stores: input sets `pick`, the pick state runs the item's action, and the flags that action
 * leaves decide how to go on. Screens nest over these same stores, so what an outer screen needs
 * afterwards is copied or remembered first.
 */
#include "menu/screen/screen_loop.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "menu/flow/leave_flags.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/main_menu_catch.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/screen/step_runner.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_flags.hpp"
#include "menu_state/recovery.hpp"
#include "owners/access.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

enum class State : std::uint8_t { SetUp, FrameBegin, Frame, Pick, Input, Leaving, Done };

namespace key {
constexpr std::uint8_t escape = 0x01, enter = 0x1C, up = 0x66, down = 0x6B, right = 0x69, left = 0x68,
                       keypad_0 = 0x52, d = 0x20, t = 0x14, left_alt = 0x38;
}  // namespace key

constexpr std::uint32_t idle_after = 299'999;
constexpr std::uint32_t time_credit_step = 60;
constexpr std::uint32_t enter_sound = 2;
constexpr std::uint32_t walk_limit = 256;
constexpr std::uint32_t cheat_time_credit = 1u << 6;

// The reference points into the store, so callers use it within the same expression that holds the
// store's handle.
std::uint32_t& remembered(ScreenItemsStore& choices, std::size_t slot) {
    if (slot >= remembered_choices) panic(fmt::format("a remembered choice past the 103: {}", slot));
    return choices[slot];
}

bool quitting(Owners& owners) {
    return owners.system->window.quit.load() != 0;
}

// The screens run on this thread so far: a pick's action that ran one of its own is seen by the
// count having moved.
thread_local std::uint64_t screens_run = 0;

// One run of a screen: the state machine and its counters.
class Screen {
  public:
    Screen(const ScreenOptions& options, ScreenState& state)
        : options_(options),
          state_(state),
          descriptor_(state.descriptor),
          context_(state.context),
          owners_(state.context.owners),
          menu_(state.context.menu), world_(screen_world()), name_(loop_trace_name(state.descriptor)) {}

    Result<ScreenEnd> run() {
        // Counted before anything can fail, so an outer pick sees that a screen was run even if
        // that screen ended in an error.
        ++screens_run;
        // These steps run once per screen, outside the states, because set-up can run many times.
        ZELK_TRY(steps(StepSelector::OnOpen));
        State at = State::SetUp;
        for (;;) {
            Result<State> next = step(at);
            // An error in any state ends the run at once: the leaving state and its steps are not
            // gone through.
            if (!next) return std::move(next).error();
            if (*next == State::Done) return ScreenEnd{end_, frames_, actions_};
            at = *next;
        }
    }

  private:
    using Next = Result<State>;

    Result<std::uint8_t> steps(StepSelector selector) { return run_screen_steps(descriptor_, context_, selector); }

    Next step(State at) {
        switch (at) {
        case State::SetUp: return set_up();
        case State::FrameBegin: return frame_begin();
        case State::Frame: return frame();
        case State::Pick: return pick();
        case State::Input: return input();
        case State::Leaving: return leaving();
        case State::Done: break;
        }
        return State::Done;
    }

    Next leave_with(std::uint8_t reason) {
        end_.reason = reason;
        return State::Leaving;
    }

    // The binding passes.
    Status store_bindings_at_set_up() {
        // The word is the menu's number plus one, so menu 7 is stored as 8.
        menu_.loop_store.write()->current_menu = state_.menu + 1u;
        for (const ProgramBinding& binding : descriptor_.bindings) {
            // With `run_now` 0 the binding is only stored. With 1 its list also runs now, and
            // later restores leave its slot alone. Any other value both runs it now and stores it
            // again at each restore.
            if (binding.run_now != 0) ZELK_TRY(world_.run_fn_list(owners_, binding.key));
            store_slot(binding);
        }
        return ok();
    }
    void restore_bindings(std::span<const ProgramBinding> bindings) {
        // The number is asked of the descriptor again here, while set-up writes the one fixed in
        // the state when the screen began.
        menu_.loop_store.write()->current_menu = descriptor_.menu_number(menu_) + 1u;
        for (const ProgramBinding& binding : bindings)
            if (binding.run_now != 1) store_slot(binding);
    }
    void store_slot(const ProgramBinding& binding) {
        menu_.flow_store.write()->programs[static_cast<std::size_t>(binding.slot)] = program_slot_value(binding.key);
    }

    Status draw_screen_program() { return run_program_slot(owners_, menu_, ProgramSlot::Screen); }

    // Order matters: the remembered choice is put back before the steps that may look at it, and
    // the bindings are stored before the first draw, which needs the screen's program slot filled.
    // With `restore_choice_late` the choice comes back only after the first frame, and `pick` and
    // `leave_screen` are not cleared here.
    Next set_up() {
        ZELK_TRY(steps(StepSelector::OnSetUp));
        if (!options_.restore_choice_late) restore_choice(descriptor_, context_);
        ZELK_TRY(steps(StepSelector::AfterRestore));
        ZELK_TRY(store_bindings_at_set_up());
        ZELK_TRY(steps(StepSelector::AfterBindings));
        if (!options_.restore_choice_late) {
            menu_.entry_store.write()->pick = 0;
            menu_.loop_store.write()->leave_screen = 0;
        }
        ZELK_TRY(steps(StepSelector::BeforeFirstDraw));
        // Written a second time so that the draw below finds this screen's menu whatever the steps
        // since the bindings did to the word.
        menu_.loop_store.write()->current_menu = state_.menu + 1u;
        if (!quitting(owners_)) {
            const Status washed = world_.wash(owners_);
            if (!washed) return Error::bad_input(washed.error().text);
            // The result is held back so that the lock is cleared before an error in drawing is
            // returned.
            Status drawn = ok();
            if (world_.lock_screen(owners_)) {
                drawn = world_.draw_menu_items(owners_, state_.menu);
                if (drawn) drawn = draw_screen_program();
            }
            world_.clear_screen_lock(owners_);
            ZELK_TRY(std::move(drawn));
        }
        poll_idle(context_);
        {
            auto& clock = owners_.system->screen_clock;
            // `poll_idle` has just refreshed `frame_clock`, so the screen's time counts from this
            // moment. A return to set-up starts it again from 0.
            clock.screen_start = clock.frame_clock;
            clock.screen_time = 0;
        }
        ZELK_TRY(steps(StepSelector::AfterFirstDraw));
        // The first frame uses the later bindings where the descriptor has them; `frame` goes back
        // to the ordinary ones.
        restore_bindings(descriptor_.later_bindings.value_or(descriptor_.bindings));
        ZELK_TRY(world_.draw_screen_frame(state_, true));
        if (options_.restore_choice_late) restore_choice(descriptor_, context_);
        // From here on a key typed is the screen's (the opening's steps may forget one before).
        write_takes_keys();
        return State::FrameBegin;
    }

    // Codes 0 and 1 go on to the frame, 2 leaves, and 3 or more sets the screen up again.
    Next frame_begin() {
        const std::uint8_t code = ZELK_TRY(steps(StepSelector::FrameBegin));
        if (code <= 1) return State::Frame;
        if (code == 2) return leave_with(2);
        return State::SetUp;
    }

    Next frame() {
        poll_idle(context_);
        // Here 3 sets up again, while 2 and anything above 3 leave. So a 4 leaves from this point,
        // though the same 4 from the `FrameBegin` steps would set up again.
        const std::uint8_t early = ZELK_TRY(steps(StepSelector::FrameEarly));
        // Counted before the early ways out, so a frame that is left before drawing is still in
        // the total.
        ++frames_;
        if (early == 3) return State::SetUp;
        if (early >= 2) return leave_with(2);
        if (options_.leave_on_request && menu_.draw_work_store.read()->escape_flag == 1) return leave_with(1);
        // This does not end the frame by itself: the steps and the drawing below still run, and
        // the closing takes effect through what they and later states read.
        if (quitting(owners_)) world_.close_from_screen(context_);
        if (const FrameHook hook = frame_hook()) {
            if (ZELK_TRY(hook(context_))) return State::SetUp;
        }
        if (options_.clear_pick_each_frame) menu_.entry_store.write()->pick = 0;
        ZELK_TRY(steps(StepSelector::FrameBeforeDraw));
        restore_bindings(descriptor_.bindings);
        ZELK_TRY(world_.draw_screen_frame(state_, false));
        {
            auto& clock = owners_.system->screen_clock;
            // Taken after the drawing and before the `FrameEnd` steps, so those see this frame's
            // time since set-up.
            clock.screen_time = clock.frame_clock - clock.screen_start;
        }
        // Code 0 is the usual way on to pick and input. Code 1 skips both, so no key is taken
        // after this frame; 2 leaves and the rest set up again.
        const std::uint8_t next = ZELK_TRY(steps(StepSelector::FrameEnd));
        switch (next) {
        case 0: return State::Pick;
        case 1: return State::Frame;
        case 2: return leave_with(2);
        default: return State::SetUp;
        }
    }

    std::size_t pick_slot() const { return descriptor_.pick_choice_slot.value_or(descriptor_.choice_slot); }

    // Escape raises both flags together in `take_key`, so they are dropped together. When
    // `escape_flag` is not 1, a `leave_screen` set for another reason is left standing.
    void clear_escape() {
        auto work = menu_.draw_work_store.write();
        if (work->escape_flag != 1) return;
        work->escape_flag = 0;
        menu_.loop_store.write()->leave_screen = 0;
    }

    State after_input() const { return options_.rerun_frame_begin ? State::FrameBegin : State::Frame; }

    // Reason 3 is the one whose text names the item, so `picked_` must already hold the item whose
    // action ran.
    Next leave_after_pick(std::uint8_t how, std::uint8_t detail) {
        end_ = {3, how, detail, 0, picked_};
        return State::Leaving;
    }

    // Entered after each frame whose end steps answer 0, and straight from input when a key picks.
    // With neither an invitation nor bit 0 of `pick` set, it only passes on to input.
    Next pick() {
        const bool picked = (menu_.entry_store.read()->pick & 1) != 0;
        if (state_.invitation.tag == no_invitation && !picked) return State::Input;
        const std::size_t slot = pick_slot();
        // The choice is saved before the action runs, because a screen opened by the action writes
        // the same `current_value`.
        picked_ = menu_.loop_store.read()->current_value;
        remembered(*menu_.screen_items_store.write(), slot) = picked_;
        ++actions_;
        clear_escape();
        // Copied and then cleared before the lobby runs, so the next pass does not follow the same
        // invitation again.
        const Invitation invitation = state_.invitation;
        state_.invitation.tag = no_invitation;

        // Stays all zero after an invitation, so the ending then acts as if no flag had been
        // raised.
        struct After {
            std::uint8_t ask_leave, event_over, leave_screen, event_left, keep_screen;
        } after{};
        came_back_ = false;
        if (invitation.tag != no_invitation) {
            logfile::write_program_line(invitation_followed);
            ZELK_TRY(world_.lobby_loop(context_, 2, invitation));
        } else {
            const std::uint64_t before = screens_run;
            ZELK_TRY(run_picked_action());
            came_back_ = screens_run != before;
            // The flags are copied straight after the action, before the clean-up below and the
            // ending change the stores.
            const LoopStore loop = *menu_.loop_store.read();
            after = {loop.ask_leave, check_menu_flag(MenuFlag::EventOver, menu_), loop.leave_screen, loop.event_left,
                     menu_.draw_work_store.read()->keep_screen};
        }
        menu_.captions_store.write()->ask_before_leaving = 0;
        // Read back from the remembered slot, so a nested screen's own value is dropped; if the
        // action rewrote the slot, the new choice is the one lit.
        menu_.loop_store.write()->current_value = remembered(*menu_.screen_items_store.write(), slot);
        if (menu_.draw_work_store.read()->escape_flag == 1) {
            clear_escape();
            // An Escape that closed a screen inside the action must not close this one too. The
            // store was cleared just above, but the copy was taken earlier and has to be cleared
            // as well.
            after.leave_screen = 0;
        }
        return pick_ending(after.ask_leave, after.event_over, after.leave_screen, after.event_left, after.keep_screen);
    }

    Status run_picked_action() {
        // The items come from the pick menu, which may differ from the menu being drawn. A value
        // that matches no item runs nothing and is not an error.
        const std::span<const ItemDef> items = static_menu(state_.pick_menu).items;
        const std::optional<std::size_t> found = ZELK_TRY(find_picked_item(items, picked_));
        if (!found) return ok();
        const ItemDef& def = items[*found];
        // Set before the action, so the action or a screen it runs can still change it; `pick`
        // reads it only afterwards.
        menu_.draw_work_store.write()->keep_screen = def.pick_kind == 2 ? 1 : 0;
        const std::uint32_t action = packed_action(def.action);
        if (state_.pick_menu == menu_.menu_numbers[main_menu_field]) {
            // The main menu's pick is the catch a recovery below it unwinds to.
            try {
                CatchingRun caught;
                // An error returned as a status still leaves the function here and ends the
                // screen. Only an unwinding reaches the handler below.
                ZELK_TRY(world_.perform_item_action(context_, action));
            } catch (...) {
                // Only a recovery's text stops here; any other unwinding goes on.
                const std::optional<std::string> text = panic_text(std::current_exception());
                if (!text) throw;
                back_at_main_menu(context_, *text);
            }
        } else {
            ZELK_TRY(world_.perform_item_action(context_, action));
        }
        menu_.loop_store.write()->current_value = def.value;
        return ok();
    }

    void clear_pick() { menu_.entry_store.write()->pick = 0; }
    void clear_leave_screen() { menu_.loop_store.write()->leave_screen = 0; }

    // Works on the flags copied after the action, not on the stores, and the order of the tests is
    // the order of precedence. A detail of 1 with how 3 records that `leave_screen` was cleared on
    // the way out; 0 records that it still stands for whoever reads it next.
    Next pick_ending(std::uint8_t ask_leave, std::uint8_t event_over, std::uint8_t leave_screen,
                     std::uint8_t event_left, std::uint8_t keep_screen) {
        switch (options_.pick_ending) {
        case 2:
            if (ask_leave) return leave_after_pick(2, 0);
            if (event_over) {
                menu_.pages_store.write()->answer = 0;
                ZELK_TRY(world_.run_loop_step(LoopStep{forget_last_key_kind}, context_));
                return State::SetUp;
            }
            if (leave_screen) return leave_after_pick(3, 0);
            clear_pick();
            return State::SetUp;
        case 1:
            if (leave_screen) {
                clear_leave_screen();
                return leave_after_pick(3, 1);
            }
            return State::SetUp;
        default:
            // `event_over` outranks the rest, and both raw flag values go into the reason: 0 and 1
            // are later written as "ask_leave=0 event_over=1".
            if (event_over) return leave_after_pick(ask_leave, event_over);
            if (leave_screen) {
                clear_leave_screen();
                return leave_after_pick(3, 1);
            }
            // An item that asks to leave (a review's "Leave") leaves to the screen's question, as
            // the main menu's ending does: set up again, the screen's set-up would clear the ask.
            if (ask_leave) return leave_after_pick(2, 0);
            clear_pick();
            // Goes on with the frames without a new set-up, so the remembered choice, the bindings
            // and the screen's clock are not started over.
            if (keep_screen) {
                // Back from a screen of the action's own (its last pick may have left
                // keep_screen set): the keys are this screen's again, as after a set-up.
                if (came_back_) write_takes_keys();
                return after_input();
            }
            if (event_left) {
                clear_leave_screen();
                return leave_after_pick(4, 0);
            }
            return State::SetUp;
        }
    }

    void write_takes_keys() const { logfile::write_program_line(fmt::format("{}: takes keys", name_)); }

    void set_key_time() { menu_.champ_store.write()->key_time = owners_.system->screen_clock.frame_clock; }

    Next input() {
        if (descriptor_.invitation_allowed && !world_.network_game(owners_) && !quitting(owners_)) {
            // The invitation goes through the pick state without a key; `pick` tells it from an
            // ordinary pick by its tag.
            if (std::optional<Invitation> taken = take_invitation()) {
                state_.invitation = *taken;
                return State::Pick;
            }
        }
        const bool blocked = (menu_.state_store.read()->menu_blocked & 1) != 0;
        const std::uint32_t input_off = menu_.flow_store.read()->input_off;
        // Returns before the last key is taken and before `pick` and `leave_screen` are cleared,
        // so both flags keep their values while input is off.
        if (blocked || input_off == 1) return after_input();
        const bool question_keys = menu_.flow_store.read()->question_keys == 1;
        if (question_keys && !world_.has_keyboard_layout(owners_)) return Error::bad_input(std::string(no_keyboard_layout));
        // Cleared on each pass that may take a key, so what an earlier key raised cannot count as
        // this key's doing.
        clear_pick();
        clear_leave_screen();
        const std::uint8_t pressed = world_.take_last_key(owners_);
        if (pressed == 0) return after_input();
        const std::uint32_t character = world_.take_text_char(owners_);
        bool answered = false;
        if (question_keys) answered = ZELK_TRY(answer_question(pressed, character));
        // Run even when the key answered the question, so its usual effect, such as a move or a
        // toggle, happens too. If it already led elsewhere, as Return and Escape do, the answer
        // does not replace that state.
        Next next = take_key(pressed);
        // A typed answer is taken as Return on the lit item is, in this step: the pick's ending
        // reads the answer's leave_screen before the next input step would clear it, and the pick
        // clears ask_before_leaving, which the question's settling would read as backing out.
        if (answered && next && *next == after_input()) next = pick_lit_item();
        // Every key the screen takes is in the program log with the item highlighted after it.
        logfile::write_program_line(
            fmt::format("{}: key {} taken, item {}", name_, pressed, menu_.loop_store.read()->current_value));
        return next;
    }

    // True when the key answered the question (yes or no).
    Result<bool> answer_question(std::uint8_t pressed, std::uint32_t character) {
        std::uint8_t r = 0;
        if (character != 0xFFFFFFFFu) {
            // An answer of 1 becomes 1 for yes and -1 becomes 0 for no. Anything else becomes 2,
            // which returns before a store is touched.
            const std::int32_t n = ZELK_TRY(world_.question_answer(owners_, pressed));
            r = n == 1 ? 1 : n == -1 ? 0 : 2;
        }
        if (r > 1) return false;
        menu_.captions_store.write()->ask_before_leaving = 1;
        menu_.draw_work_store.write()->screen_result = 0;
        menu_.pages_store.write()->answer = r;
        auto loop = menu_.loop_store.write();
        loop->event_left = 0;
        loop->leave_screen = 1;
        return true;
    }

    Next pick_lit_item() {
        // Sets the bit that `pick` tests, and the pick state follows at once with no frame drawn
        // between.
        menu_.entry_store.write()->pick = 1;
        set_key_time();
        world_.play_menu_sound(owners_, enter_sound);
        return State::Pick;
    }

    Next move(MoveDirection direction) {
        set_key_time();
        ZELK_TRY(world_.move_along_link(context_, state_.menu, direction));
        return after_input();
    }

    Next take_key(std::uint8_t pressed) {
        switch (pressed) {
        case key::escape:
            // `leave_screen` and `escape_flag` let an outer screen see that Escape ended this one,
            // unless leaving clears them; `ask_before_leaving` makes the leave question due where
            // the descriptor has one.
            menu_.loop_store.write()->leave_screen = 1;
            menu_.draw_work_store.write()->escape_flag = 1;
            menu_.captions_store.write()->ask_before_leaving = 1;
            return leave_with(0);
        case key::enter: return pick_lit_item();
        case key::up: return move(MoveDirection::Up);
        case key::down: return move(MoveDirection::Down);
        case key::right: return move(MoveDirection::Right);
        case key::left: return move(MoveDirection::Left);
        case key::keypad_0:
            set_key_time();
            ZELK_TRY(world_.screen_screenshot(owners_));
            return after_input();
        case key::d: {
            set_key_time();
            auto loop = menu_.loop_store.write();
            loop->d_toggle = loop->d_toggle ? 0 : 1;
            return after_input();
        }
        case key::t: {
            set_key_time();
            const std::uint32_t bits =
                system::owner::read(owners_.players->cheats, [](const CheatWords& c) { return c.bits; });
            // Each press adds 60 while bit 6 is set, that is when `bits & 64` is not zero. Without
            // the bit the key still counts as activity for the idle clock.
            if (bits & cheat_time_credit)
                system::owner::write(menu_.events, [](EventStore& e) { e.time_credit += time_credit_step; });
            return after_input();
        }
        // Does not stamp the key time, so unlike other unused keys it neither ends idleness nor
        // restarts the fast blink.
        case key::left_alt: return after_input();
        default:
            set_key_time();
            return after_input();
        }
    }

    // Leaving.
    Next save_choice_and_leave() {
        const std::size_t slot = descriptor_.leave_choice_slot.value_or(descriptor_.choice_slot);
        // Saved before the leaving steps, which may change `current_value`.
        remembered(*menu_.screen_items_store.write(), slot) = menu_.loop_store.read()->current_value;
        clear_escape();
        ZELK_TRY(steps(StepSelector::OnLeave));
        ZELK_TRY(steps(StepSelector::AfterLeave));
        return State::Done;
    }

    // The tests run in order. With `ask_before_leaving` 1 the question is due unless `ask_check`
    // exists and answers 1; then `ask_when` can still make it due through its menu flag. The value
    // 255 means there is no such flag.
    bool question_due(const LeaveQuestion& question) {
        if (question.always_ask) return true;
        if (menu_.captions_store.read()->ask_before_leaving == 1) {
            if (!question.ask_check || question.ask_check(owners_) != 1) return true;
        }
        return question.ask_when != 255 && check_menu_flag(question.ask_when, menu_) != 0;
    }

    Next leaving() {
        // This way out saves no choice and runs no leaving steps; 255 again means no flag is
        // named.
        if (descriptor_.leave_at_once_flag != 255 && check_menu_flag(descriptor_.leave_at_once_flag, menu_) != 0)
            return State::Done;
        if (!descriptor_.question) {
            ZELK_TRY(steps(StepSelector::LeaveUnasked));
            return save_choice_and_leave();
        }
        const LeaveQuestion& question = *descriptor_.question;
        if (!question_due(question)) {
            if (!question.skip_choice_save) return save_choice_and_leave();
            ZELK_TRY(steps(StepSelector::OnLeave));
            ZELK_TRY(steps(StepSelector::AfterLeave));
            return State::Done;
        }
        ZELK_TRY(steps(StepSelector::BeforeQuestion));
        flow::clear_leave_code(menu_);
        Status asked = ok();
        if (quitting(owners_)) {
            // While the program is quitting nobody is asked: the answer is set to yes, so the
            // screen does not return to set-up.
            menu_.pages_store.write()->answer = 1;
        } else {
            // The question is a screen of its own over the same owners and menu, so its answer
            // comes back through the pages store.
            LoopContext nested{context_.owners, context_.menu, context_.plain, context_.last};
            const auto ran = run_loop(leave_question_loop, nested);
            if (!ran) asked = ran.error();
        }
        // Runs even when the question's loop failed; the error is returned only after the flags
        // are settled.
        flow::settle_leave_flags(menu_);
        ZELK_TRY(std::move(asked));
        if (menu_.pages_store.read()->answer == 1) {
            ZELK_TRY(steps(StepSelector::QuestionYes));
            // A question that is always asked ends on yes without saving the choice or running the
            // `OnLeave` and `AfterLeave` steps.
            if (question.always_ask) return State::Done;
            return save_choice_and_leave();
        }
        ZELK_TRY(steps(StepSelector::QuestionNo));
        // A no begins the screen again from set-up, not from the frame it was left on.
        return State::SetUp;
    }

    // The options, state, descriptor and context are references, so they must outlive the run.
    const ScreenOptions& options_;
    ScreenState& state_;
    const LoopDescriptor& descriptor_;
    LoopContext& context_;
    Owners& owners_;
    MenuOwner& menu_;
    ScreenWorld& world_;
    std::string_view name_;
    LeaveReason end_{};
    std::uint32_t frames_ = 0, actions_ = 0;
    std::uint32_t picked_ = 0;
    bool came_back_ = false;  // the last pick's action ran a screen
};

// The 34 settings pages: leaving one saves the settings.
constexpr std::array<std::uint8_t, 34> settings_pages{0,  1,  5,  8,  9,  11, 17, 19, 20, 22, 27, 38,
                                                      41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                                                      53, 54, 55, 57, 58, 59, 60, 69, 84, 85};

}  // namespace

Status run_program_slot(Owners& owners, MenuOwner& menu, ProgramSlot slot) {
    const std::uint32_t v = menu.flow_store.read()->programs[static_cast<std::size_t>(slot)];
    // A slot of 0 is empty and is an error here, not a list to skip; other values are turned back
    // into the key they were stored from.
    if (v == 0) return Error::bad_input(std::string(no_screen_program));
    return screen_world().run_fn_list(owners, program_key_of_slot(v));
}

bool is_settings_page(std::uint8_t id) {
    return std::find(settings_pages.begin(), settings_pages.end(), id) != settings_pages.end();
}

ScreenOptions screen_options(const LoopDescriptor& descriptor) {
    ScreenOptions options;
    options.restore_choice_late = descriptor.restore_choice_late;
    options.leave_on_request = descriptor.leave_on_request;
    options.clear_pick_each_frame = descriptor.clear_pick_each_frame;
    options.rerun_frame_begin = descriptor.rerun_frame_begin;
    options.pick_ending = descriptor.pick_ending;
    // The value 2 marks a descriptor without a question, apart from 0 and 1 for a flag that is off
    // or on. The leaving state reads the descriptor's question itself.
    options.skip_choice_save = descriptor.question ? (descriptor.question->skip_choice_save ? 1 : 0) : 2;
    options.question_mode = descriptor.question ? (descriptor.question->always_ask ? 1 : 0) : 2;
    return options;
}

ScreenState screen_state(const LoopDescriptor& descriptor, LoopContext& context) {
    const std::uint16_t menu = descriptor.menu_number(context.menu);
    // Without a pick menu of its own, the screen looks up picks in the menu it draws. Both numbers
    // are fixed here for the whole run.
    const std::uint16_t pick_menu = descriptor.pick_menu_number ? descriptor.pick_menu_number(context.menu) : menu;
    return ScreenState{descriptor, context, menu, pick_menu, Invitation{}};
}

// For reason 3, how 3, detail 1 and item 5 the text is "after the action of item 5: leave_screen
// was 1". The `how` values 2, 3 and 4 have words of their own; any other is printed as the raw
// flags.
std::string leave_reason_text(const LeaveReason& reason) {
    switch (reason.reason) {
    case 0: return "Escape";
    case 1: return "the Escape flag was set";
    case 2: return "a step of the screen's own";
    default: break;
    }
    std::string how;
    if (reason.how == 2) how = "ask_leave was 1";
    else if (reason.how == 3) how = reason.detail == 0 ? "leave_screen is 1" : "leave_screen was 1";
    else if (reason.how == 4) how = "event_left is 1";
    else how = fmt::format("ask_leave={} event_over={}", reason.how, reason.detail);
    return fmt::format("after the action of item {}: {}", reason.item, how);
}

std::string screen_end_text(const ScreenEnd& end) {
    return fmt::format("{}; {} frames, {} actions", leave_reason_text(end.reason), end.frames, end.actions);
}

Result<ScreenEnd> run_screen(const ScreenOptions& options, ScreenState& state) {
    return Screen(options, state).run();
}

void restore_choice(const LoopDescriptor& descriptor, LoopContext& context) {
    MenuOwner& menu = context.menu;
    const std::uint32_t value = remembered(*menu.screen_items_store.write(), descriptor.choice_slot);
    menu.loop_store.write()->current_value = value;
    menu.captions_store.write()->ask_before_leaving = 0;
    auto work = menu.draw_work_store.write();
    // An Escape still standing from another screen is dropped here, so it cannot make this one
    // leave.
    if (work->escape_flag == 1) {
        work->escape_flag = 0;
        menu.loop_store.write()->leave_screen = 0;
    }
}

std::uint32_t poll_idle(LoopContext& context) {
    ScreenWorld& world = screen_world();
    Owners& owners = context.owners;
    MenuOwner& menu = context.menu;
    const std::uint32_t now = world.game_clock(owners);
    owners.system->screen_clock.frame_clock = now;
    world.show_queued_notices();
    const ChampStore champ = *menu.champ_store.read();
    // Unsigned, so the difference stays right when the clock wraps between the key and now.
    const std::uint32_t d = now - champ.key_time;
    const bool no_blink = menu.entry_store.read()->no_blink != 0;
    {
        auto work = menu.draw_work_store.write();
        // On for 256 ticks after a key and off for the next 256: a difference of 100 gives 1, 300
        // gives 0 and 600 gives 1 again. The slow blink does the same in steps of 512, counted
        // from `blink_base` instead of the last key.
        work->blink_fast = (d & 256) == 0 && !no_blink ? 1 : 0;
        work->blink_slow = ((now - champ.blink_base) & 512) == 0 ? 1 : 0;
    }
    // Compared as signed numbers: with now 1000 and a key time of 1200 the difference is -200,
    // which is not idle, where the unsigned value would be huge. Idle begins at 300000.
    menu.loop_store.write()->idle = static_cast<std::int32_t>(d) > static_cast<std::int32_t>(idle_after) ? 1 : 0;
    return d;
}

Result<std::optional<std::size_t>> find_picked_item(std::span<const ItemDef> items, std::uint32_t value) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Tested before the item is looked at, so a match can lie at index 254 at most; reaching
        // index 255 is an error, while a shorter list without a match gives an empty result.
        if (k + 1 >= walk_limit) return Error::bad_input(std::string(menu_without_end));
        if (items[k].value == value) return std::optional<std::size_t>{k};
    }
    return std::optional<std::size_t>{};
}

Result<std::pair<std::uint32_t, std::uint32_t>> run_loop(std::uint8_t id, LoopContext& context) {
    const LoopDescriptor& descriptor = loop_descriptor(id);
    ScreenState state = screen_state(descriptor, context);
    const ScreenOptions options = screen_options(descriptor);
    // A loop run from inside another's step (an event's screens, run from the menu its players
    // picked it on) gives that menu back as the current one when it ends: the outer loop's steps
    // after it reach the current menu's items, and the screen run last may have fewer of them.
    const std::uint32_t outer_menu = context.menu.loop_store.read()->current_menu;
    const Result<ScreenEnd> ran = run_screen(options, state);
    // Put back before the error check, so the outer loop gets its menu back after a failed run
    // too.
    context.menu.loop_store.write()->current_menu = outer_menu;
    if (!ran) return ran.error();
    // Reached only when the run ended without an error, so a failed settings page is not saved
    // from here.
    if (is_settings_page(id)) screen_world().save_settings(context.owners);
    if (descriptor.leave) return descriptor.leave(context.menu);
    // The answer of a loop whose descriptor has no `leave` function to work one out.
    return std::pair<std::uint32_t, std::uint32_t>{2, 0};
}

}  // namespace zelk::menu
