/*
 * Takes the pending command word, expands it into steps and runs them in order; with no command it
 * does a reading pass over the players instead. The run_pending step calls device_command again
 * from inside a program: the word has been taken by then, so unless a new command has come in, the
 * nested call is a reading pass and brings the effect words just requested to the devices. Steps
 * take the player's lock one at a time and hold none when they request effects or nest a pass.
 */
#include "input/device_command.hpp"

#include <algorithm>

#include "input/controller_table.hpp"
#include "input/effects.hpp"
#include "input/profiles.hpp"
#include "input/read_device.hpp"

namespace zelk::input {
namespace {

// The buttons of a state word (gear up and down, handbrake, lights, key 8, camera, pause, reset).
constexpr std::uint32_t tyre_button_bits = 0xFF;

// Expects the player's pad to be released, since acquire_player fails on a held one. The player's
// lock is held throughout, and the player stays disabled until a later enable step.
Status set_up_player(InputStore& store, const InputWorld& world, std::uint32_t n) {
    PlayerDevice& player = store.players[n];
    std::lock_guard guard(player.lock);
    player.enabled = 0;
    player.bindings.fill(0);
    const PlayerControlEntry entry =
        world.control_entry ? ZELK_TRY(world.control_entry(n)) : PlayerControlEntry{};
    // 0 stands for no controller; other numbers count from 1, so 3 is table entry 2.
    if (entry.controller != 0) {
        if (entry.sensitivity_level > 3) return Error::bad_input("a controller sensitivity level past 3");
        player.controller = entry.controller - 1;
        player.axis_code = entry.pedal_axis_codes;
        player.upper_zone = entry.end_zone_percent;
        player.lower_zone = entry.centre_dead_zone_percent;
        player.strength = entry.strength;
        player.sensitivity_level = entry.sensitivity_level;
        // Sensitivity level to axis mode: level 0 gives mode 1 and level 3 gives mode 2. The check
        // above keeps the index inside the array, and acquire_player may still override the mode
        // from the settings.
        static constexpr std::uint8_t modes[] = {1, 0, 1, 2};
        player.axis_mode = modes[entry.sensitivity_level];
        ZELK_TRY(store::acquire_player(store, player));
    }
    player.bindings = entry.bindings;
    // Moves three bindings round by one place: entries 4, 5, 6 holding A, B, C become B, C, A.
    // They are read from the entry, so the order of these lines doesn't matter.
    player.bindings[4] = entry.bindings[5];
    player.bindings[5] = entry.bindings[6];
    player.bindings[6] = entry.bindings[4];
    std::optional<Profile> resolved;
    // A list number of player_count or more means that no profile list applies.
    const std::uint32_t list = store.profile_list[n].load();
    if (entry.controller != 0 && player.ready != 0 && list < player_count && world.device_id) {
        if (std::optional<options::document::DeviceId> id = world.device_id(player.controller)) {
            const std::uint8_t kind = player.pad ? player.pad->device.device_class : class_joystick;
            auto lists = store.profiles.lock();
            resolved = profile::profile_for_device((*lists)[list], *id, kind);
        }
    }
    // Also stored when nothing was found, so a profile from an earlier set-up doesn't linger.
    store::set_resolved_profile(store, n, std::move(resolved));
    return ok();
}

Status run_step(InputStore& store, const InputWorld& world, const CommandStep& step) {
    const bool needs_player = step.operation == op::release || step.operation == op::acquire ||
                              step.operation == op::set_up || step.operation == op::enable ||
                              step.operation == op::unshare;
    // These steps index the players by their argument. The check is made on the full 64 bits,
    // before the cast below narrows them.
    if (needs_player && step.argument >= player_count) return Error::bad_input("an input device past the table");
    const auto n = static_cast<std::uint32_t>(step.argument);
    switch (step.operation) {
    case op::input_flag: store.input_on.store(step.flag); return ok();
    case op::release: {
        std::lock_guard guard(store.players[n].lock);
        return store::release_player(store, store.players[n]);
    }
    case op::acquire: {
        std::lock_guard guard(store.players[n].lock);
        return store::acquire_player(store, store.players[n]);
    }
    // Only leaves stop words in the players' slots; the next reading pass carries them out.
    case op::stop_effects: store::request_effects_stop(store); return ok();
    case op::run_pending: return device_command(store, world);
    case op::set_up: return set_up_player(store, world, n);
    case op::enable: {
        std::lock_guard guard(store.players[n].lock);
        store.players[n].enabled = step.flag;
        return ok();
    }
    case op::unshare_1:
    case op::unshare: {
        const std::uint32_t target = step.operation == op::unshare_1 ? 1 : n;
        if (target == 0) return ok();
        // The lower players' numbers are copied one lock at a time, so two players' locks are
        // never held together.
        std::uint32_t lower[player_count]{};
        for (std::uint32_t q = 0; q < target; ++q) {
            std::lock_guard guard(store.players[q].lock);
            lower[q] = store.players[q].controller;
        }
        std::lock_guard guard(store.players[target].lock);
        std::uint32_t& own = store.players[target].controller;
        if (std::find(lower, lower + target, own) != lower + target) own = 0;
        return ok();
    }
    case op::start_effects:
        // Effects start only while the sound counter is not 0; the effects clock is set either
        // way.
        if (world.sound_objects != nullptr && world.sound_objects->load() != 0) store::request_effects_start(store);
        if (world.milliseconds) store.effects_clock.store(world.milliseconds());
        return ok();
    default: return Error::bad_input("an input command that is none of the four");
    }
}

// Adds player 1's values to player 0's and leaves player 1's as they are. The copy is taken before
// player 0's state lock.
void merge_players(InputStore& store) {
    const StateWords second = state_words(store.players[1]);
    PlayerDevice& first = store.players[0];
    std::lock_guard guard(first.state_lock);
    // Adding as unsigned makes an overflow wrap instead of being undefined. The sum isn't clamped:
    // 200 and 200 give 400.
    const auto sum = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    first.state.steering = sum(first.state.steering, second.steering);
    first.state.brake = sum(first.state.brake, second.brake);
    first.state.accelerate = sum(first.state.accelerate, second.accelerate);
    // Only bits 0 to 7 and 12 to 14 are taken over from player 1; the other bits stay player 0's
    // own.
    first.state.word |= second.word & 0x70FF;
}

}  // namespace

// Touches no state: it only lists the steps, so the order in which a command works can be read
// here.
std::vector<CommandStep> command_program(std::uint32_t kind, std::uint32_t argument, std::uint32_t race_players,
                                         bool single_player, bool mergejoy) {
    std::vector<CommandStep> steps;
    const auto add = [&](std::uint8_t operation, std::uint64_t arg = 0, std::uint8_t flag = 0) {
        steps.push_back({operation, flag, arg});
    };
    // Players 0 and 1 have their own steps, so the loops from 2 add something only when this is 3
    // or 4.
    const std::uint32_t last = std::min<std::uint32_t>(race_players, player_count);
    switch (kind) {
    case command::reacquire:
        add(op::release, argument);
        add(op::acquire, argument);
        break;
    case command::release_all:
        // Input goes off first. The stop request and the pass must come before the releases, since
        // a released player is passed over and its stop words would not be carried out.
        add(op::input_flag, 0, 0);
        add(op::stop_effects);
        add(op::run_pending);
        for (std::uint32_t p = 0; p < 2; ++p) {
            add(op::release, p);
            add(op::enable, p, 0);
        }
        for (std::uint32_t d = 2; d < last; ++d) {
            add(op::release, d);
            add(op::enable, d, 0);
        }
        break;
    case command::race:
        add(op::set_up, 0);
        add(op::enable, 0, 1);
        // Merging needs player 1's pad even when a single player races.
        if (!single_player || mergejoy) {
            add(op::unshare_1);
            add(op::set_up, 1);
            add(op::enable, 1, 1);
        }
        for (std::uint32_t d = 2; d < last; ++d) {
            add(op::unshare, d);
            add(op::set_up, d);
            add(op::enable, d, 1);
        }
        // Comes after the set-ups, because the request reaches only players whose force feedback
        // is on by then. Input goes on last, when the pads are ready.
        add(op::start_effects);
        add(op::run_pending);
        add(op::input_flag, 0, 1);
        break;
    // Releases and sets up player 0 alone, but the stop and start requests go to every player with
    // force feedback on.
    case command::player_0:
        add(op::input_flag, 0, 0);
        add(op::stop_effects);
        add(op::run_pending);
        add(op::release, 0);
        add(op::enable, 0, 0);
        add(op::set_up, 0);
        add(op::enable, 0, 1);
        add(op::start_effects);
        add(op::run_pending);
        add(op::input_flag, 0, 1);
        break;
    default: break;
    }
    return steps;
}

Status device_command(InputStore& store, const InputWorld& world) {
    // Taking and clearing is one atomic step, so a command sent from here on waits for the next
    // pass and a nested pass doesn't repeat this one.
    const std::uint32_t word = store.pending_command.exchange(0);
    // 0x0201 is kind 1, reacquire, for player 2.
    const std::uint32_t kind = word & 0xFF, argument = word >> 8;
    if (kind > command::player_0 || (kind == command::none && word != 0))
        return Error::bad_input("an input command that is none of the four");
    const InputSettings settings = store.settings.read();
    if (kind != command::none) {
        const std::uint32_t players = store.race_players.load();
        // Players 0 and 1 are accepted in any race, 2 and 3 only from three race players on.
        if (kind == command::reacquire && argument > (players >= 3 ? 3u : 1u))
            return Error::bad_input("a device past the race's players");
        const bool single = world.single_player != nullptr && world.single_player->load() == 1;
        // The first step that fails ends the program; the steps after it are not run.
        for (const CommandStep& step : command_program(kind, argument, players, single, settings.mergejoy != 0))
            ZELK_TRY(run_step(store, world, step));
        return ok();
    }
    // Keys tapped since the last pass read as down at this one, for every player alike.
    const KeyMarks tapped = take_reading_taps(store);
    for (std::uint32_t p = 0; p < player_count; ++p) {
        ZELK_TRY(read_device(store, p, store.players[p], &tapped));
        PlayerDevice& player = store.players[p];
        std::lock_guard guard(player.lock);
        if (player.force_feedback_on == 0 || !player.pad) continue;
        const std::uint8_t flag = store::controller_force_feedback(store, player.controller);
        if (flag == ff_past_table) return Error::bad_input("a controller number past the table's 16");
        if (flag == 0) continue;
        for (std::size_t k = 0; k < effect_slot_count; ++k) {
            // A slot without an effect keeps its word unread.
            if (!player.effects[k].effect) continue;
            // Swapping in 0 makes each word count once; a word written over an unread one replaces
            // it.
            const std::optional<effects::EffectWord> request = effects::decode(player.effect_commands[k].exchange(0));
            if (request) ZELK_TRY(effects::carry_out(player, k, *request));
        }
    }
    // Waits until all players are read, and comes before the tyre button so that player 1's
    // buttons count there too.
    if (settings.mergejoy != 0) merge_players(store);
    // The tyre-change screen's button: any of the first player's buttons held.
    store.tyre_button.store((state_words(store.players[0]).word & tyre_button_bits) != 0 ? 1 : 0);
    return ok();
}

}  // namespace zelk::input
