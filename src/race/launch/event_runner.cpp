#include "race/launch/event_runner.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "owners/access.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/settings_copy.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race {

namespace {

namespace fe = state_cell;

constexpr std::size_t pack_entries = 36;
constexpr std::size_t pack_entry_size = 64;
constexpr std::size_t controls_at = 44;  // `controller`, then seven more words to `strength`
constexpr std::size_t hud_bits_at = 644;
constexpr std::size_t view_at = 12;
constexpr std::size_t gearing_at = 48;
constexpr std::array<std::size_t, 9> display_switches{344, 348, 352, 376, 356, 360, 364, 368, 372};

// Where each of the car record's 43 damage words (in the order of the settings copy's damage
// table) comes from in the player's record: the fourteen main parts (engine to body) from its
// `damage` words, their pieces from the wear groups of the parts they belong to: the gears from
// the gearbox's, the wheels and bodywork from the wheels', the lamps from the lights', the
// corners' springs from the suspension's, the two axles' brakes from the brakes' and the four
// tyres from the tyres'. The layout of the pieces is the project's own choice.
constexpr std::array<std::size_t, 43> make_player_damage_at() {
    std::array<std::size_t, 43> at{};
    std::size_t n = 0;
    const auto run = [&](std::size_t from, std::size_t words) {
        for (std::size_t k = 0; k < words; ++k) at[n++] = from + 4 * k;
    };
    run(212, 14);  // `damage`: engine, exhaust, electrics, turbo, cooling, steering, clutch, differential,
                   // suspension, tyres, brakes, lights, gearbox, body
    run(380, 8);   // the gearbox's wear group: reverse and gears 1 to 7
    run(472, 5);   // the wheels' group: the four wheels and the bodywork
    run(420, 6);   // the lights' group: the four lamps, the front and the back
    run(444, 4);   // the suspension's group: the four corners
    run(492, 2);   // the brakes' group: front and back
    run(504, 4);   // `tyre_wear`: the four tyres
    return at;
}
constexpr std::array<std::size_t, 43> player_damage_at = make_player_damage_at();
static_assert(player_damage_at.back() == 516);

std::size_t state_word(std::uint32_t slot) {
    return fe::race_records + std::size_t{slot} * fe::race_record_size;
}

std::size_t car_record(std::uint32_t slot) {
    return fe::car_records + std::size_t{slot} * fe::car_record_size;
}

EventStore event_of(Owners& owners) {
    return system::owner::read(owners.screens->events, [](const EventStore& e) { return e; });
}

void set_current_player(Owners& owners, std::uint32_t n) {
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.current_player = n; });
}

PlayerRecord player(Owners& owners, std::uint32_t n) {
    return system::owner::read(owners.players->players.at(n), [](const PlayerRecord& r) { return r; });
}

// Player n into slot s, with the player's entry deciding whether the slot's car races.
// The program's log names the car each player races (the player's `car_number`).
void fill_slot(LaunchContext& context, std::uint32_t n, std::uint32_t s) {
    const PlayerRecord record = player(context.owners, n);
    const bool races = record.u32(208) == 1;  // the player's `entry`
    {
        auto state = context.owners.session->race.state.write();
        put_player(record, *state, context.slots, s);
        if (!races) state->set_u32(state_word(s), 0);
    }
    if (races) logfile::write_program_line(fmt::format("race::launch: player {} races car {}", n + 1, record.u32(8)));
}

// The racing player's results out of slot s into player n's record.
Status take_back(LaunchContext& context, std::uint32_t s, std::uint32_t n) {
    if (n >= 4) return Error::bad_input("a player past the four");
    PlayerRecord record = player(context.owners, n);
    ZELK_TRY(run_op(context.ops.results_back, s, record));
    system::owner::write(context.owners.players->players[n], [&](PlayerRecord& r) { r = record; });
    return ok();
}

Status end_event(LaunchContext& context, const auto& step) {
    const std::uint32_t split = context.owners.session->race.state.read()->u32(fe::split_mode_wanted);
    system::owner::write(context.owners.screens->events, [&](EventStore& e) { e.split_mode = split; });
    ZELK_TRY(run_op(context.ops.end_event));
    if (context.ops.after_race) {
        LaunchContext copy = context;
        return context.ops.after_race(copy);
    }
    return step(LaunchStep::PlayTune3);
}

// The automatic replay, saved when the switch is on, the race was not one player's of a
// several-player event, the replay control word is 1 and slot 0's two state words are 2.
Status save_auto_replay(LaunchContext& context) {
    const LaunchOps& ops = context.ops;
    if (!ops.auto_save_replays || !ops.auto_save_replays()) return ok();
    if (state_store::single_rally_launch(*context.owners.session) == 1) return ok();
    if (!ops.replay_control || ops.replay_control() != 1) return ok();
    {
        const auto state = context.owners.session->race.state.read();
        if (state->u32(state_word(0)) != slot_racing || state->u32(state_word(0) + 4) != slot_racing) return ok();
    }
    return run_op(ops.save_auto_replay);
}

}  // namespace

void put_player_view(const PlayerRecord& record, StateRecord& state, std::uint32_t n) {
    // `hud_bits` as the slot's option-bits word (-1: the bits are built from the display
    // switches), and the display switches `map_area`, `rear_mirror`, `rev_counter`,
    // `metric_units`, `car_info`, `message_display`, `progress_bar`, `driver_info` and
    // `pace_notes` into the car record's option flags, words 55..63.
    state.set_u32(fe::option_bits + std::size_t{n} * 4, record.u32(hud_bits_at));
    for (std::size_t k = 0; k < display_switches.size(); ++k)
        state.set_u32(car_record(n) + (55 + k) * 4, record.u32(display_switches[k]));
    // `view`, the camera view the player chose, into the car record's word 66, which the settings
    // copy makes the car's camera view.
    state.set_u32(car_record(n) + settings_copy::camera_view_record_word * 4, record.u32(view_at));
}

void put_player(const PlayerRecord& record, StateRecord& state, RaceSlots& slots, std::uint32_t n) {
    constexpr std::size_t car_kinds[] = {fe::car_kind_1, fe::car_kind_2, fe::car_kind_3, fe::car_kind_4};
    state.set_u32(car_kinds[n], record.u32(8));  // `car_number`
    // `setup_tyre` to `setup_gear_ratio` into the car record's words 36..41.
    for (std::size_t k = 0; k < 6; ++k) state.set_u32(car_record(n) + (36 + k) * 4, record.u32(268 + k * 4));
    // The car's damage is the player's: the race's own copy out of the last race is not carried
    // into this one (a car broken down in one race would otherwise start every later race broken,
    // whatever event or car it is).
    for (std::size_t k = 0; k < player_damage_at.size(); ++k)
        state.set_i32(car_record(n) + settings_copy::damage_fields[k].record_word * 4, record.i32(player_damage_at[k]));
    put_player_view(record, state, n);
    put_player_controls(record, slots, n);
}

void put_player_controls(const PlayerRecord& record, RaceSlots& slots, std::uint32_t n) {
    for (std::size_t k = 0; k < 8; ++k) slots.controls[n][k] = record.u32(controls_at + k * 4);
    slots.players[n] = record;
}

void put_gearboxes(Session& session, const RaceSlots& slots) {
    auto race = owner_shared::settings::write(session);
    for (std::size_t n = 0; n < slots.players.size(); ++n)
        race->set_u32(settings_cell::gearbox(n), slots.players[n].u32(gearing_at));
}

Result<std::array<std::uint32_t, 2>> track_words(std::span<const std::uint8_t> pack, std::uint32_t track) {
    for (std::size_t e = 0; e < pack_entries; ++e) {
        const std::size_t at = e * pack_entry_size;
        if (at + pack_entry_size > pack.size()) break;
        auto word = [&](std::size_t offset) {
            std::uint32_t value = 0;
            std::memcpy(&value, pack.data() + at + offset, 4);
            return value;
        };
        if (e > 0 && word(16) == 0xFFFFFFFFu) return Error::fatal(unknown_track_code, "Unknown Morva TrakNum");
        if (word(52) == track) return std::array<std::uint32_t, 2>{word(44), word(48)};
    }
    return Error::bad_input("a track past the pack");
}

std::uint32_t racing_players(const EventStore& event) {
    if (event.event_kind == 1) return std::clamp<std::uint32_t>(event.player_count, 2, 4);
    if (event.event_kind == 4 || event.event_kind == 9 || (event.event_kind == 14 && event.kind_word == 15)) return 2;
    return 1;
}

Status launch_single_rally(LaunchContext& context, std::uint32_t straight_on, std::uint32_t mode) {
    Owners& owners = context.owners;
    const LaunchOps& ops = context.ops;
    Session& session = *owners.session;
    auto step = [&](LaunchStep s) {
        LaunchContext copy = context;
        return rally::run_rally_step(copy, s);
    };

    if (event_of(owners).current_player >= 4) return Error::bad_input("a player past the four");
    if (ops.window_closed && ops.window_closed()) {
        if (ops.leave_on_close) ops.leave_on_close();
        return ok();
    }
    if (mode == 3) ZELK_TRY(step(LaunchStep::CopyRallyTimes));
    context.slots.straight_on = straight_on;
    context.slots.mode = mode;
    {
        auto state = session.race.state.write();
        for (std::uint32_t s : {0u, 1u}) {
            state->set_u32(state_word(s), slot_racing);
            state->set_u32(state_word(s) + 4, 0);
        }
        state->set_u32(fe::players_wanted, 1);
        state->set_u32(fe::split_mode_wanted, 0);
    }
    ZELK_TRY(run_op(ops.stop_tune));
    ZELK_TRY(run_op(ops.open_race_screen_mode));
    ZELK_TRY(step(LaunchStep::ShowLoadingPicture));
    const std::uint32_t track = session.race.state.read()->u32(fe::track);
    context.slots.track_words = ZELK_TRY(system::owner::read(
        owners.system->stage_tables,
        [&](const records::StagesStore& tables) { return track_words(tables.track_entries.all(), track); }));
    {
        const PlayerRecord second = player(owners, 1);
        for (std::size_t k = 0; k < 8; ++k) context.slots.controls[1][k] = second.u32(controls_at + k * 4);
    }

    const EventStore event = event_of(owners);
    const std::uint32_t count = racing_players(event);
    bool raced = true;
    if (count > 1) {
        {
            auto state = session.race.state.write();
            state->set_u32(fe::split_mode_wanted, event.split_mode);
            state->set_u32(fe::players_wanted, count);
            // Slots 0 and 1 were set racing above; a third and fourth player's slots would
            // otherwise keep what the last race left there (a finished or never-raced car, which
            // the race's end does not wait for, and whose results read as no time).
            for (std::uint32_t s = 2; s < count; ++s) {
                state->set_u32(state_word(s), slot_racing);
                state->set_u32(state_word(s) + 4, 0);
            }
        }
        set_current_player(owners, 0);
        for (std::uint32_t s = 1; s < count; ++s) fill_slot(context, s, s);
        fill_slot(context, 0, 0);
    } else if (player(owners, event.current_player).u32(208) == 1) {
        fill_slot(context, event.current_player, 0);
    } else {
        raced = false;
        session.race.state.write()->set_u32(state_word(0), 0);
        ZELK_TRY(step(LaunchStep::MenuScreenModeWithoutRace));
        ZELK_TRY(end_event(context, step));
    }

    if (raced) {
        const std::uint32_t current = event_of(owners).current_player;
        context.slots.slot_players = {current, 1, count > 2 ? 2u : 0u, count > 2 ? 3u : 0u};
        state_store::set_single_rally_launch(session, count == 1 && event.player_count > 1 ? 1 : 0);
        for (LaunchStep s : {LaunchStep::SetUpRaceSoundObjects, LaunchStep::SetUpRaceSounds, LaunchStep::RaceFromMenu,
                             LaunchStep::StopMusic, LaunchStep::SetMenuScreenMode})
            ZELK_TRY(step(s));
        if (straight_on != 1) ZELK_TRY(step(LaunchStep::ShowLoadingPicture));
        ZELK_TRY(step(LaunchStep::ClearRaceSoundObjects));
        ZELK_TRY(step(LaunchStep::ApplySettings));

        if (count > 1) {
            for (std::uint32_t s = 1; s < count; ++s) ZELK_TRY(take_back(context, s, s));
            set_current_player(owners, 0);
        }
        ZELK_TRY(take_back(context, 0, event_of(owners).current_player));
        if (straight_on != 1) {
            for (LaunchStep s : {LaunchStep::SetUpEngine, LaunchStep::SetUpFrontEndScene, LaunchStep::SetUpEngine})
                ZELK_TRY(step(s));
        }
        ZELK_TRY(step(LaunchStep::TakeKey));
        ZELK_TRY(end_event(context, step));
    }

    ZELK_TRY(save_auto_replay(context));
    if (ops.take_then_quit && ops.take_then_quit()) {
        logfile::write_program_line("menu::launch: the race is over; leaving (--then quit)");
        if (ops.leave_on_close) ops.leave_on_close();
    }
    return ok();
}

}  // namespace zelk::race
