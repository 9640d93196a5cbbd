/*
 * Wires the screen loop's outside calls to the real services. `default_screen_world` fills a table
 * of functions and `screen_world` keeps one such table for the whole run, so putting another
 * function in a member changes what later calls reach. The lambdas capture nothing and find their
 * owners or services at the moment of the call. The interpreter and the item drawing come from
 * `front_end_services` and must be set before the first draw that needs them. The frame hook is
 * kept apart from the table.
 */
#include "menu/screen/screen_world.hpp"

#include "input/layouts.hpp"
#include "input/store.hpp"

#include "error_dialog/notices.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "menu/actions/item_action.hpp"
#include "menu/front_end.hpp"
#include "menu/screen/item_navigation.hpp"
#include "menu/screen/menu_frame.hpp"
#include "menu/screen/screen_neighbours.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "net/store.hpp"
#include "owners/loop_handles.hpp"
#include "saves/options_file.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/menu_sound.hpp"
#include "zelk/platform/pacing/pacing.hpp"

namespace zelk::menu {
namespace {

FrameHook installed_hook = nullptr;

}  // namespace

ScreenWorld default_screen_world() {
    ScreenWorld world;
    world.draw_screen_frame = draw_menu_screen;
    world.run_fn_list = [](Owners& owners, ProgramKey key) {
        // Looked up at each call, not when the table is built, so the table may be built before
        // the front end sets its services. A draw that comes too early panics instead of returning
        // an error.
        const auto run = front_end_services().run_fn_list;
        if (!run) panic("a screen drawn before the function-list interpreter was set");
        return run(owners, key);
    };
    world.draw_menu_items = [](Owners& owners, std::uint16_t menu) {
        const auto draw = front_end_services().draw_menu_items;
        if (!draw) panic("a menu drawn before the item drawing was set");
        return draw(owners, menu);
    };
    // The menu number is left unnamed and unused: the link is followed from the context alone.
    world.move_along_link = [](LoopContext& context, std::uint16_t, MoveDirection direction) {
        return follow_item_link(context, direction);
    };
    // Keypad 0 on a menu screen writes a file only while the settings switch screenshots on.
    world.screen_screenshot = [](Owners& owners) -> Status {
        // With the switch at 0 the key press counts as a success and nothing is written.
        if (owners.picture->gfx.screenshot_switch == 0) return ok();
        return menu_screenshot(owners);
    };
    world.wash = [](Owners& owners) {
        return render::wash::wash_picture(owners.picture->gfx, owners.system->window_record);
    };
    world.lock_screen = [](Owners& owners) {
        return gfx::lock_screen(owners.picture->gfx, owners.system->window_record);
    };
    world.clear_screen_lock = [](Owners& owners) { owners.picture->gfx.surface.locked = 0; };
    world.play_menu_sound = [](Owners& owners, std::uint32_t kind) {
        sound::play_menu_sound(*owners.audio, owners.sounds->next_menu_sound_time, system::milliseconds(owners.system->clock),
                               kind);
    };
    world.game_clock = [](Owners& owners) { return system::milliseconds(owners.system->clock); };
    world.show_queued_notices = [] { error_dialog::show_queued_notices(); };
    world.take_last_key = [](Owners& owners) { return input::take_last_key(owners.input.get()); };
    world.take_text_char = take_text_char;
    // Taking the key already clears it, so forgetting is a take whose answer is dropped.
    world.forget_last_key = [](Owners& owners) { (void)input::take_last_key(owners.input.get()); };
    world.has_keyboard_layout = [](Owners& owners) {
        return owners.input && input::layouts::has_keyboard_layout(*owners.input);
    };
    // The yes/no keys through the language's keyboard layout and its answer texts.
    world.question_answer = [](Owners& owners, std::uint8_t key) -> Result<std::int32_t> {
        // Without an input store no key can mean yes or no, so the answer is 0, none.
        if (!owners.input) return 0;
        // Stays empty when no language is loaded; the lookup is still made, with the empty
        // optional.
        std::optional<string_table::TextContext> texts;
        if (owners.language) texts.emplace(string_table::TextContext{owners.language->strings});
        return input::layouts::question_answer(input::layouts::lexicon_answer_texts(texts), *owners.input, key);
    };
    // A session open for the lobby and its races is a network game.
    world.network_game = [](Owners& owners) { return owners.network && owners.network->race_networked.load() != 0; };
    world.run_loop_step = menu::run_loop_step;
    world.perform_item_action = perform_item_action;
    world.lobby_loop = net_screens::lobby_loop;
    world.close_from_screen = close_from_screen;
    world.follow_window = [](Owners& owners) {
        shell::LoopHandles handles = owners::loop_handles(owners);
        shell::follow_window(handles);
    };
    world.key_pending = [](Owners& owners) {
        const shell::LoopHandles handles = owners::loop_handles(owners);
        return handles.store && handles.store->last_key.load() != 0;
    };
    world.sleep_ms = [](std::uint32_t ms) {
        // Widened to 64 bits before the multiplication: 5000 ms is 5,000,000,000 ns, which would
        // wrap in 32 bits, as would any wait from 4295 ms up.
        pacing::system_clock().sleep_ns(std::uint64_t{ms} * 1'000'000);
        system::wait_slept(ms);
    };
    world.save_settings = saves::save_on_leaving_page;
    return world;
}

ScreenWorld& screen_world() {
    // Built on the first call and returned by reference, so a member replaced by one caller is
    // seen by the others.
    static ScreenWorld world = default_screen_world();
    return world;
}

void set_frame_hook(FrameHook hook) {
    // The first hook stays: a later one is dropped without a word. Passing null leaves the place
    // free for a real hook.
    if (!installed_hook) installed_hook = hook;
}

FrameHook frame_hook() {
    return installed_hook;
}

}  // namespace zelk::menu
