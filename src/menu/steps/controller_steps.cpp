/*
 * Hands the current player's controller to the input side and releases it again, through the
 * shared input store and posted commands. Watching fills the choice record first and posts the
 * reacquire command after it; stopping posts release_all and leaves the record as it stands.
 * Refreshing stores the player's resolved profile and then holds the caller in a short wait that
 * keeps following the window.
 */
#include "menu/steps/controller_steps.hpp"

#include <algorithm>

#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/device_command.hpp"
#include "input/player_choices.hpp"
#include "input/store.hpp"
#include "input/profiles.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/access.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint32_t step_bytes = 0x02010101;  // levels 0..2 step by 1, level 3 by 2
constexpr std::uint32_t bindings_wait_ms = 250;

std::uint32_t current_player_of(LoopContext& context) {
    return system::owner::read(context.menu.events, [](const EventStore& e) { return e.current_player; });
}

}  // namespace

Status watch_player_controller(LoopContext& context) {
    const std::uint32_t p = current_player_of(context);
    if (p >= 4) return Error::bad_input(std::string(no_current_player));
    const PlayerRecord record = players_store::record(context.owners, p);
    const std::uint32_t d = record.u32(player_field::controller);
    input::InputStore& store = *context.owners.input;
    const std::size_t devices = input::store::controller_table(store).size();
    // Controller 0 makes d - 1 wrap to 4294967295, which lies past the device list, so the
    // keyboard leaves here like an unlisted controller, before its sensitivity level is checked.
    if (d - 1 >= devices) return ok();
    const std::uint32_t level = record.u32(player_field::sensitivity_level);
    if (level > 3) return Error::bad_input(std::string(sensitivity_past_three));
    {
        auto watched = store.choice.lock();
        watched->active = static_cast<std::int32_t>(d - 1);
        watched->player = p;
        watched->level = level;
        // Level 2 shifts by 16 and keeps the low byte of 0x0201, which is 1; level 3 shifts by 24
        // and gives 2. The check above keeps the shift below the word's 32 bits.
        watched->response_mode = static_cast<std::uint8_t>(step_bytes >> (8 * level));
        watched->controller_mode = record.u32(player_field::controller_mode);
        watched->state_words = {};
    }
    input::send_command(*context.owners.input, input::command_word(input::command::reacquire, 0));
    return ok();
}

void stop_watching_controller(LoopContext& context) {
    input::send_command(*context.owners.input, input::command_word(input::command::release_all, 0));
}

void refresh_player_bindings(LoopContext& context) {
    const std::uint32_t p = current_player_of(context);
    if (p < 4) {
        input::InputStore& store = *context.owners.input;
        const std::uint32_t d = players_store::record(context.owners, p).u32(player_field::controller);
        std::optional<input::Profile> resolved;
        if (d != 0) {
            if (const auto id = input::store::controller_device_id(store, d - 1)) {
                std::uint8_t kind = input::class_joystick;
                if (const auto entry = input::store::read_controller(store, d - 1); entry.ok()) {
                    if (const auto found = input::store::find_device(entry.value().identity))
                        kind = found->info.device_class;
                }
                auto lists = store.profiles.lock();
                resolved = input::profile::profile_for_device((*lists)[p], *id, kind);
            }
        }
        // Stored even when nothing was resolved, so a player without a controller does not keep an
        // earlier profile.
        input::store::set_resolved_profile(store, p, std::move(resolved));
    }
    ScreenWorld& world = screen_world();
    const std::uint32_t start = world.game_clock(context.owners);
    while (context.owners.system->window.quit.load() == 0) {
        world.follow_window(context.owners);
        // The unsigned difference stays right when the clock wraps. With 245 ms passed the sleep
        // below is 5 ms; it is capped at 10 so that the window is followed often.
        const std::uint32_t passed = world.game_clock(context.owners) - start;
        if (passed >= bindings_wait_ms || context.owners.system->window.quit.load() != 0) break;
        world.sleep_ms(std::min<std::uint32_t>(bindings_wait_ms - passed, 10));
    }
}

}  // namespace zelk::menu
