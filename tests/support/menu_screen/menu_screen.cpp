/*
 * Runs menu screens without a real window, input or clock by replacing the hooks in
 * menu::screen_world() with ones that write to a journal. The constructor installs the hooks and
 * the destructor puts the former ones back. In between, run() drives menu::run_screen, which calls
 * the hooks. Each drawn frame takes one scripted input, leaves it pending for the key and text
 * hooks, and moves a simulated clock, so a run depends on its script and not on real time.
 * TestLoop assembles a loop descriptor from step lists for such runs.
 */
#include "zelk/test/menu_screen.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_owner.hpp"

namespace zelk::test {
namespace {

// The hooks capture nothing and reach their harness through this pointer, so at most one harness
// can exist at a time.
MenuScreenHarness* running = nullptr;

// Thrown by the close_from_screen hook to unwind out of run_screen, and caught in
// MenuScreenHarness::run.
struct ScreenClosed {};

MenuScreenHarness& harness() {
    if (!running) panic("a menu screen hook called with no harness running");
    return *running;
}

void note(std::string entry) { harness().taken.push_back(std::move(entry)); }

menu::ScreenWorld harness_world() {
    menu::ScreenWorld world;
    world.draw_screen_frame = [](menu::ScreenState&, bool first) -> Status {
        MenuScreenHarness& h = harness();
        note(first ? "frame first" : "frame next");
        ++h.frames_drawn;
        // The count already includes this frame: with close_at_frame 2, the first frame passes and
        // the second sets the quit flag, before it takes its input.
        if (h.close_at_frame && h.frames_drawn >= *h.close_at_frame) h.owners.system->window.quit.store(1);
        h.clock += h.frame_step;
        // The first frame takes no input, so the first scripted entry belongs to the frame after
        // it.
        if (first) return ok();
        // A script that runs out ends in an error, so a screen that keeps waiting for input does
        // not draw forever.
        if (h.frames.empty()) return Error::bad_input(std::string(frames_ran_out));
        const FrameInput frame = h.frames.front();
        h.frames.pop_front();
        // A frame without a key leaves the last key (and the character) waiting.
        if (frame.key != 0) h.pending.key = frame.key;
        if (frame.text != 0) h.pending.text = frame.text;
        return ok();
    };
    // Logs two 16-bit fields of the key, bits 16 to 31 and then bits 32 to 47: key
    // 0x0000000200050000 gives "program 5/2".
    world.run_fn_list = [](Owners&, menu::ProgramKey key) -> Status {
        if (key == menu::flag_key) note("program flag");
        else note(fmt::format("program {}/{}", (key >> 16) & 0xFFFF, (key >> 32) & 0xFFFF));
        return ok();
    };
    world.draw_menu_items = [](Owners&, std::uint16_t menu) -> Status {
        note(fmt::format("items {}", menu));
        if (harness().on_items) harness().on_items(harness(), menu);
        return ok();
    };
    world.move_along_link = [](menu::LoopContext&, std::uint16_t, menu::MoveDirection direction) -> Status {
        note(fmt::format("move {}", static_cast<int>(direction)));
        return ok();
    };
    world.screen_screenshot = [](Owners&) -> Status {
        note("screenshot");
        return ok();
    };
    world.wash = [](Owners&) -> Status {
        note("wash");
        return ok();
    };
    world.lock_screen = [](Owners&) { return true; };
    world.clear_screen_lock = [](Owners&) {};
    world.play_menu_sound = [](Owners&, std::uint32_t kind) { note(fmt::format("sound {}", kind)); };
    world.game_clock = [](Owners&) { return harness().clock; };
    world.show_queued_notices = [] {};
    // Taking a key empties it, so a second call before the next keyed frame gives 0.
    world.take_last_key = [](Owners&) { return std::exchange(harness().pending.key, 0); };
    world.take_text_char = [](Owners&) { return std::exchange(harness().pending.text, 0u); };
    world.forget_last_key = [](Owners&) {
        harness().pending.key = 0;
        note("forget key");
    };
    world.has_keyboard_layout = [](Owners&) { return harness().keyboard_layout; };
    world.question_answer = [](Owners&, std::uint8_t key) -> Result<std::int32_t> {
        MenuScreenHarness& h = harness();
        if (h.answer_of) return h.answer_of(key);
        if (key == screen_key::y || key == screen_key::enter) return 1;
        if (key == screen_key::n) return -1;
        return 0;
    };
    world.network_game = [](Owners&) { return false; };
    world.run_loop_step = [](const menu::LoopStep& step, menu::LoopContext&) -> Result<bool> {
        MenuScreenHarness& h = harness();
        // A test's own loop_step replaces the whole default: no journal entry is written and the
        // pending key is left alone.
        if (h.loop_step) return h.loop_step(step);
        note(fmt::format("step {}", step.kind));
        if (step.kind == menu::forget_last_key_kind) h.pending.key = 0;
        return false;
    };
    world.perform_item_action = [](menu::LoopContext& context, std::uint32_t action) -> Status {
        note(fmt::format("action {}", action));
        if (harness().on_action) harness().on_action(context, action);
        return ok();
    };
    world.lobby_loop = [](menu::LoopContext&, std::uint8_t mode, const menu::Invitation&) -> Status {
        note(fmt::format("lobby {}", mode));
        return ok();
    };
    world.close_from_screen = [](menu::LoopContext&) {
        note("closed");
        throw ScreenClosed{};
    };
    world.follow_window = [](Owners&) { ++harness().pumps; };
    world.save_settings = [](Owners&) { note("save settings"); };
    world.key_pending = [](Owners&) { return harness().pending.key != 0; };
    // Sleeping only advances the simulated clock, so waits that compare game_clock end without
    // real time passing.
    world.sleep_ms = [](std::uint32_t ms) {
        harness().clock += ms;
        harness().slept += ms;
    };
    return world;
}

}  // namespace

// owners refers to the object own_owners_ holds, and menu and context refer to owners in turn, so
// own_owners_ must be initialised first. kept_ is filled before the body replaces the hooks.
MenuScreenHarness::MenuScreenHarness()
    : own_owners_(std::make_unique<Owners>(owners::construct_owners())),
      owners(*own_owners_),
      menu(*owners.screens), context{owners, menu, plain, 255}, kept_(menu::screen_world()) {
    if (running) panic("two menu screen harnesses at once");
    running = this;
    menu::screen_world() = harness_world();
}

MenuScreenHarness::~MenuScreenHarness() {
    // The former hooks return before running is cleared, so no harness hook stays installed
    // without its harness.
    menu::screen_world() = kept_;
    running = nullptr;
}

void MenuScreenHarness::feed(std::vector<FrameInput> given) {
    for (const FrameInput& frame : given) frames.push_back(frame);
}

void MenuScreenHarness::feed_keys(std::initializer_list<std::uint8_t> keys) {
    for (const std::uint8_t key : keys) frames.push_back({key, 0});
}

// Each run gets a new ScreenState, but frames, pending input, clock and journal carry over from
// the run before.
Result<menu::ScreenEnd> MenuScreenHarness::run(const menu::LoopDescriptor& descriptor) {
    menu::ScreenState state = menu::screen_state(descriptor, context);
    try {
        return menu::run_screen(menu::screen_options(descriptor), state);
    } catch (const ScreenClosed&) {
        return Error::recoverable("the window was closed");
    }
}

bool MenuScreenHarness::has(std::string_view entry) const {
    return count(entry) > 0;
}

std::size_t MenuScreenHarness::count(std::string_view entry) const {
    // Compares whole entries: "step 3" does not count "step 31".
    return static_cast<std::size_t>(std::count(taken.begin(), taken.end(), entry));
}

void bind_screen_program(MenuScreenHarness& harness) {
    harness.menu.flow_store.write()->programs[static_cast<std::size_t>(menu::ProgramSlot::Screen)] =
        menu::program_slot_value(menu::program_key(1));
}

TestLoop::TestLoop() {
    descriptor.type_name = "zelk_decomp::menu::test_loop";
    descriptor.menu_number = &menu::menu_field<0>;
    descriptor.choice_slot = 0;
    ready();
}

// Assigns the bindings and every step list to the descriptor again. Call it after changing them
// directly, as add() does after its push.
const menu::LoopDescriptor& TestLoop::ready() {
    descriptor.bindings = bindings;
    for (std::size_t n = 0; n < menu::step_list_count; ++n) descriptor.steps[n] = lists[n];
    return descriptor;
}

void TestLoop::add(menu::StepSelector selector, menu::ScreenStep step) {
    lists[static_cast<std::size_t>(selector)].push_back(step);
    ready();
}

}  // namespace zelk::test
