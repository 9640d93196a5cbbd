/*
 * Shows a player's car driving through the finish by running fixed lists of numbered scene steps
 * over a launch. Both entry points reset the racer's leader flag and further word, choose a player
 * from the standing, copy that player into the racer cells with take_racer and then call
 * run_steps. The racer has to be set before the steps run. An error from a step ends the sequence
 * at once.
 */
#include "stand_ins/winner_finish.hpp"

#include <initializer_list>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "sound/launch_sounds.hpp"
#include "stand_ins/launch_ops.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::menu {

void champ_store::set_racer(race::FinishRacer& racer, const PlayerRecord* player, std::uint32_t section,
                            std::optional<std::string>& pending) {
    if (player) {
        racer.race_number = player->u32(player_field::race_number);
        racer.car_number = racer.sound_car = player->u32(player_field::car_number);
    } else {
        // An error that is already pending is kept, so the first cause is the one reported.
        if (!pending) pending = std::string(no_racer_chosen);
        racer.race_number = racer.car_number = racer.sound_car = 0;
    }
    racer.further = 0;
    racer.section = section;
}

namespace standings_steps {
namespace {

// The scene steps of each finish. The section winner's shows the menu's loading picture where
// its third step would stand, which is the same work as step 3.
constexpr std::uint32_t loading_picture = 3;
// The order matters and numbers repeat on purpose: 3, 9 and 11 each run twice.
constexpr std::initializer_list<std::uint32_t> winner_steps = {1, 2, loading_picture, 4, 5, 6, 7, 8,
                                                               9, 10, 3, 11, 12, 11, 9, 13};
// Split from leader_back because leader_finish clears the leader flag between the two lists.
constexpr std::initializer_list<std::uint32_t> leader_race = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::initializer_list<std::uint32_t> leader_back = {9, 10, 2, 3, 11, 12, 11, 9, 13, 14};

Status run_steps(FinishStep& step, std::initializer_list<std::uint32_t> numbers) {
    for (std::uint32_t n : numbers) {
        // A step function given by the caller replaces the sound road altogether; the pending
        // error is then left alone.
        if (step.scene_step) {
            ZELK_TRY(step.scene_step(n));
            continue;
        }
        // Each step gets a new road context, so nothing kept in it carries over to the next
        // number.
        sound::RoadContext road{step.context.owners, race::road_steps(step.context), std::nullopt};
        if (step.pending) road.pending = Error::bad_input(*step.pending);
        // The error has been handed to the road, and clearing it here keeps later steps from
        // getting it again.
        step.pending.reset();
        ZELK_TRY(sound::launch_steps(road, n));
    }
    return ok();
}

Status pending_or_ok(FinishStep& step) {
    if (step.pending) return Error::bad_input(*step.pending);
    return ok();
}

// The step's end: the pending error, else the window's last key cleared.
Status finish_step(FinishStep& step) {
    // With an error pending the last key stays uncleared.
    ZELK_TRY(pending_or_ok(step));
    input::take_last_key(step.context.owners.input.get());
    return ok();
}

void set_leader_flag(FinishStep& step, std::uint32_t flag) {
    step.context.cells->racer.write()->leader = flag;
}

// The player's record made the racer's, with the event's section.
Status take_racer(FinishStep& step, std::uint32_t player) {
    Owners& owners = step.context.owners;
    // Copies the whole record, so the racer is filled from one consistent state after the read has
    // ended.
    const PlayerRecord record = system::owner::read(owners.players->players[player], [](const PlayerRecord& r) { return r; });
    const std::uint32_t section = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    champ_store::set_racer(*step.context.cells->racer.write(), &record, section, step.pending);
    return pending_or_ok(step);
}

}  // namespace

Status section_winner_finish(FinishStep& step) {
    set_leader_flag(step, 0);
    // Cleared before the test for a winner, so no old value stays behind when nobody won.
    step.context.cells->racer.write()->further = 0;
    // Nobody won the section: no scene is shown, but a pending error is still reported.
    if (!step.standing.section_player) return finish_step(step);
    ZELK_TRY(take_racer(step, *step.standing.section_player));
    ZELK_TRY(run_steps(step, winner_steps));
    return finish_step(step);
}

Status leader_finish(FinishStep& step) {
    set_leader_flag(step, 0);
    step.context.cells->racer.write()->further = 0;
    std::uint32_t player = 0;
    if (step.standing.leader_place == 1) {
        // The leader counts from 1, so 1..4 become players 0..3. A leader of 0 wraps to 4294967295
        // and 5 gives 4; the next line refuses both before the index is used.
        const std::uint32_t leader = step.standing.leader - 1;
        if (step.standing.leader == 0 || leader > 3) return Error::bad_input(std::string(leader_past_players));
        player = leader;
        {
            // The block ends the write access to the race state before the racer is set and the
            // steps run.
            auto state = step.context.owners.session->race.state.write();
            state->set_u32(race::state_cell::race_settings_tag, 1);
            state->set_u32(race::state_cell::race_settings_value, 1);
        }
        set_leader_flag(step, 1);
    } else {
        // Reached when the leader's place is not 1; the section's winner is shown instead, with
        // the leader flag still 0.
        if (!step.standing.section_player) return finish_step(step);
        player = *step.standing.section_player;
    }
    ZELK_TRY(take_racer(step, player));
    ZELK_TRY(run_steps(step, leader_race));
    // The flag stands only for the race steps; the way back to the front end runs without it.
    set_leader_flag(step, 0);
    return run_steps(step, leader_back);
}

}  // namespace standings_steps
}  // namespace zelk::menu
