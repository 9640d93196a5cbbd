/*
 * Takes the players one after another through repairs and inspection, and puts those whose cars
 * fail out of the section. Both rounds name the player in the event store's `current_player`, and
 * the functions that repair, score and mark a car read it from there, so it must be set first. In
 * service_round the service loop comes first, then carry_out_repairs works through the service
 * record's choices, and the score is taken on what damage is left. Fades and repairs run on a
 * clock and draw frames as they go. Bit 0 of the leave code ends either round early.
 */
#include "menu/standings/service_rounds.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu_state/service_record.hpp"
#include "owners/access.hpp"
#include "menu/service/scrutiny.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

namespace pf = player_field;

constexpr std::uint32_t inspection_loop = event_steps::out_at_inspection_loop;
constexpr std::uint32_t service_loop = event_steps::service_area_loop;
constexpr std::uint32_t gearbox_item = 14, tyres_item = 15, ride_item = 18, stiffness_item = 19;

template <typename Fn>
decltype(auto) read_rounds_events(Owners& owners, Fn&& fn) {
    return system::owner::read(owners.screens->events, std::forward<Fn>(fn));
}
template <typename Fn>
void change_rounds_events(Owners& owners, Fn&& fn) {
    system::owner::write(owners.screens->events, std::forward<Fn>(fn));
}

std::uint32_t rounds_current_player(Owners& owners) {
    return read_rounds_events(owners, [](const EventStore& e) { return e.current_player; });
}

Result<std::uint32_t> rounds_player_count(Owners& owners) {
    const std::uint32_t count = read_rounds_events(owners, [](const EventStore& e) { return e.player_count; });
    if (count == 0 || count > 4) return Error::bad_input(std::string(players_off));
    return count;
}

// Returns a copy, so a caller that needs to see choices changed since then has to call it again.
ServiceRecord service_now(Owners& owners) {
    return system::owner::read(owners.players->service, [](const ServiceRecord& s) { return s; });
}
template <typename Fn>
void change_service(Owners& owners, Fn&& fn) {
    system::owner::write(owners.players->service, std::forward<Fn>(fn));
}
// The index is not checked here; callers make sure that `player` is 0..3 first.
template <typename Fn>
void change_player(Owners& owners, std::uint32_t player, Fn&& fn) {
    system::owner::write(owners.players->players[player], std::forward<Fn>(fn));
}

std::uint32_t player_entry(Owners& owners, std::uint32_t player) {
    return players_store::record(owners, player).u32(pf::entry);
}
void set_entry(Owners& owners, std::uint32_t player, std::uint32_t entry) {
    change_player(owners, player, [&](PlayerRecord& r) { r.set_u32(pf::entry, entry); });
}

// The wear group each of the items 14, 3, 7, 11, 13 and 15 clears: its first byte and words.
struct WearGroup {
    std::uint32_t item;
    std::size_t at, words;
};
// The groups lie end to end: 10 words of 4 bytes put the next one at 40, 6 more at 64, then 92 and
// 112, and the last 3 words end at 124, where the tyre wear begins. A changed word count moves
// every group after it.
constexpr WearGroup wear_groups[] = {{14, pf::parts_wear, 10},      {3, pf::parts_wear + 40, 6},
                                     {7, pf::parts_wear + 64, 7},   {11, pf::parts_wear + 92, 5},
                                     {13, pf::parts_wear + 112, 3}, {15, pf::tyre_wear, 5}};
static_assert(pf::parts_wear + 124 == pf::tyre_wear);
// Even items come first, then odd ones. Items 18 and 19 are not listed because they only change
// the set-up and have no damage to count down.
constexpr std::uint32_t repair_order[] = {2, 4, 6, 8, 10, 12, 14, 3, 5, 7, 9, 11, 13, 15};
constexpr std::uint32_t tyre_flag_bits = 0x1E;  // bits 1..4
constexpr std::size_t impact_words = 8;

// Damage words start at item 2, so item 15 lies 52 bytes in. An item below 2 would wrap the
// unsigned subtraction.
std::size_t damage_at(std::uint32_t item) {
    return pf::damage + 4 * std::size_t{item - 2};
}

// Frames until `ms` have passed since `from` or a key is taken.
Status pause_after(const ServiceScreenDriver& driver, std::uint32_t from, std::uint32_t ms) {
    // The unsigned difference stays right when the clock wraps past its largest value. If the time
    // is already up, no frame is drawn and no key is taken.
    while (driver.now() - from < ms) {
        ZELK_TRY(driver.draw_frame());
        if (driver.take_key()) break;
    }
    return ok();
}

// One chosen item repaired on the screen: its damage down by 2 every 5 ms while above 3, then 0
// and the item no longer chosen; the time the repair ended.
Result<std::uint32_t> repair_item(Owners& owners, const ServiceScreenDriver& driver, std::uint32_t player,
                                  std::uint32_t item) {
    const std::uint32_t start = driver.now();
    std::uint32_t last_step = 0;
    for (;;) {
        ZELK_TRY(driver.draw_frame());
        const std::uint32_t elapsed = driver.now() - start;
        // Frames are drawn faster than steps may be due, so most turns can end here. A slow frame
        // still brings a single step, since `last_step` jumps to the present time. Damage 10 goes
        // 8, 6, 4, 2, 0 in five steps, so it takes at least 25 ms.
        if (elapsed - last_step < repair_step_ms) continue;
        last_step = elapsed;
        bool done = false;
        change_player(owners, player, [&](PlayerRecord& r) {
            const std::int32_t damage = r.i32(damage_at(item));
            if (damage > 3) {
                r.set_i32(damage_at(item), damage - 2);
            } else {
                r.set_i32(damage_at(item), 0);
                done = true;
            }
        });
        if (done) break;
    }
    // Clearing the choice marks the item as done, which is why carry_out_repairs reads the choices
    // it needs for the wear beforehand.
    change_service(owners, [&](ServiceRecord& s) { s.choices[item] = 0; });
    return driver.now();
}

// The applied value := the chosen one, and the player's set-up word := it.
void apply_setup(Owners& owners, std::uint32_t player, std::size_t which, std::size_t field) {
    // The value is carried out in a local so that the service record's access has ended before the
    // player's record is opened.
    std::uint32_t chosen = 0;
    change_service(owners, [&](ServiceRecord& s) {
        s.values[which].fitted = s.values[which].chosen;
        chosen = s.values[which].chosen;
    });
    change_player(owners, player, [&](PlayerRecord& r) { r.set_u32(field, chosen); });
}

}  // namespace

Status show_service_frames(const ServiceScreenDriver& driver, std::uint32_t ms) {
    return pause_after(driver, driver.now(), ms);
}

}  // namespace zelk::menu

namespace zelk::menu::state_store {

Status fade(Owners& owners, const RoundOps& ops, bool in) {
    const std::uint32_t start = ops.steps.now();
    {
        // The inner block ends the write access before the frame is drawn from the same state.
        auto state = owners.screens->state_store.write();
        state->fade_start = start;
        state->fade_level = in ? dark_fade : 0;
    }
    ZELK_TRY(ops.draw_fade_frame());
    for (;;) {
        const std::uint32_t elapsed = ops.steps.now() - start;
        // Whole 5 ms steps, held at 100, times 238. At 250 ms that is 50 * 238 = 11900, and
        // dividing by 100 gives 119, halfway in either direction. Multiplying before dividing
        // keeps the fraction that 238 / 100 would lose.
        const std::uint32_t q = std::min<std::uint32_t>(elapsed / 5, 100) * dark_fade;
        {
            auto state = owners.screens->state_store.write();
            state->fade_elapsed = elapsed;
            if (in) state->fade_level = dark_fade - q / 100;
            else if (q != 0) state->fade_level = q / 100;
        }
        ZELK_TRY(ops.draw_fade_frame());
        // Tested after the draw, so the last frame always shows the end level: from 500 ms on `q`
        // is 23800, which gives exactly 0 or 238.
        if (elapsed >= fade_span) return ok();
    }
}

Status mark_inspection(Owners& owners) {
    const std::uint32_t player = rounds_current_player(owners);
    if (player > 3) return Error::bad_input(std::string(current_player_missing));
    const PlayerRecord record = players_store::record(owners, player);
    auto state = owners.screens->state_store.write();
    // The panel's list holds twelve marks and its end word, so the last inspected item (15, the
    // tyres' wear) is counted in the score but has no mark of its own.
    std::size_t mark = 0;
    for (std::uint32_t item = 2; mark + 1 < state->inspection_marks.size(); ++item) {
        // Item 6 gets no mark and leaves no gap: items 2..5 fill marks 0..3 and item 7 goes to
        // mark 4. The limits are still indexed by item, with item 2 at index 0.
        if (item == 6) continue;
        state->inspection_marks[mark++] =
            record.i32(damage_at(item)) >= static_cast<std::int32_t>(state->inspection_limits[item - 2]) ? 1 : 0;
    }
    state->inspection_marks[mark] = 0xFFFFFFFF;
    return ok();
}

// A current player past 3 is not an error here: the score stays 0 and is stored all the same. Both
// rounds take anything under 100 as a failure, so a single penalty is enough to put a player out.
std::uint32_t inspect_current_player(Owners& owners) {
    const std::uint32_t player = rounds_current_player(owners);
    std::uint32_t score = 0;
    if (player <= 3) {
        const auto state = owners.screens->state_store.read();
        score = service::inspection_score(service::inspection_penalty(
            players_store::record(owners, player), service_now(owners).choices, state->inspection_limits,
            state->inspection_penalties));
    }
    change_rounds_events(owners, [&](EventStore& e) { e.champ.inspection = score; });
    return score;
}

Status carry_out_repairs(Owners& owners, const ServiceScreenDriver& driver) {
    const std::uint32_t player = rounds_current_player(owners);
    if (player > 3) return Error::bad_input(std::string(no_current_player_write));
    owners.screens->state_store.write()->repairs_running = 1;
    // This copy keeps the choices as they were made. The wear is cleared from it in one go, before
    // the repairs below start setting the choices back to 0.
    const ServiceRecord chosen = service_now(owners);
    change_player(owners, player, [&](PlayerRecord& r) {
        for (const WearGroup& g : wear_groups)
            if (chosen.choices[g.item] != 0)
                for (std::size_t w = 0; w < g.words; ++w) r.set_u32(g.at + 4 * w, 0);
    });
    for (const std::uint32_t item : repair_order) {
        // Read afresh for each item, and only a choice of exactly 1 is repaired, whereas the wear
        // above is cleared for any choice other than 0.
        if (service_now(owners).choices[item] != 1) continue;
        const std::uint32_t ended = ZELK_TRY(repair_item(owners, driver, player, item));
        // The gear ratio and the tyre are fitted along with the repair of their item, so a new
        // value chosen without that item being repaired is not applied.
        if (item == gearbox_item) apply_setup(owners, player, setup_value::gear_ratio, pf::setup_gear_ratio);
        if (item == tyres_item) apply_setup(owners, player, setup_value::tyre, pf::setup_tyre);
        // Counted from the end of the repair, so the time taken to apply a set-up value is part of
        // the pause.
        ZELK_TRY(pause_after(driver, ended, repair_pause_ms));
    }
    // The ride height and suspension stiffness need no countdown: the choice is cleared, the value
    // applied and the pause starts at once.
    for (const auto& [item, which, field] :
         {std::tuple{ride_item, setup_value::ride_height, pf::setup_ride_height},
          std::tuple{stiffness_item, setup_value::suspension_stiffness, pf::setup_suspension_stiffness}}) {
        if (service_now(owners).choices[item] == 0) continue;
        change_service(owners, [&](ServiceRecord& s) { s.choices[item] = 0; });
        apply_setup(owners, player, which, field);
        ZELK_TRY(pause_after(driver, driver.now(), repair_pause_ms));
    }
    change_player(owners, player, [&](PlayerRecord& r) {
        std::uint32_t flags = r.u32(pf::state_flags);
        // The damage left decides, not the choice, so tyres that were already undamaged set bits
        // 1..4 as well.
        if (r.i32(damage_at(tyres_item)) == 0) flags |= tyre_flag_bits;
        if (r.i32(damage_at(3)) == 0) {
            flags |= ~tyre_flag_bits;
            for (std::size_t w = 0; w < impact_words; ++w) r.set_u32(pf::impact_marks + 4 * w, 0);
        }
        r.set_u32(pf::state_flags, flags);
    });
    return driver.wait(repairs_wait_ms);
}

}  // namespace zelk::menu::state_store

namespace zelk::menu::standings_steps {
namespace {

// The other bits are ignored: a leave code of 3 ends the round, a code of 2 does not.
bool left_with_bit_0(const RoundOps& ops) {
    return (ops.leave_code() & 1) != 0;
}

void add_excluded(Owners& owners) {
    change_rounds_events(owners, [](EventStore& e) { ++e.excluded_count; });
}

// The section stays open while some player is not out.
void close_section_if_all_out(Owners& owners, std::uint32_t count) {
    // The count is compared as it stands, with players excluded before this round included, since
    // neither round sets it back to 0.
    change_rounds_events(owners, [&](EventStore& e) {
        if (e.excluded_count == count) e.section_open = 0;
    });
}

}  // namespace

Status inspection_round(Owners& owners, const RoundOps& ops) {
    const std::uint32_t count = ZELK_TRY(rounds_player_count(owners));
    // All running cars are checked before the section is opened or anyone is inspected, so a bad
    // car stops the round with nothing changed.
    for (std::uint32_t p = 0; p < count; ++p)
        if (player_entry(owners, p) == players_store::entry_running) ZELK_TRY(cars_store::check_player_car(owners, p));
    change_rounds_events(owners, [](EventStore& e) { e.section_open = 1; });
    for (std::uint32_t p = 0; p < count; ++p) {
        // Set for players who are passed over too, so after a full round the current player is the
        // last one.
        change_rounds_events(owners, [&](EventStore& e) { e.current_player = p; });
        if (player_entry(owners, p) != players_store::entry_running) continue;
        ZELK_TRY(cars_store::car_figures_text(owners));
        const bool failed = state_store::inspect_current_player(owners) < 100;
        // The result is stored before any screen is shown, so a player who leaves from the
        // inspection screen is still out.
        set_entry(owners, p, failed ? players_store::entry_out : players_store::entry_running);
        ZELK_TRY(state_store::mark_inspection(owners));
        if (!failed) continue;
        add_excluded(owners);
        ZELK_TRY(ops.steps.show_menu_frame());
        event_steps::wait_up_to(ops.steps, event_steps::first_wait);
        ZELK_TRY(state_store::fade(owners, ops, false));
        ZELK_TRY(ops.steps.run_loop(inspection_loop));
        // Leaving skips the players still to come and the closing test below, so `section_open`
        // stays 1.
        if (left_with_bit_0(ops)) return ok();
        ZELK_TRY(state_store::fade(owners, ops, true));
        event_steps::wait_up_to(ops.steps, inspection_second_wait);
    }
    close_section_if_all_out(owners, count);
    return ok();
}

Status service_round(Owners& owners, const RoundOps& ops) {
    const std::uint32_t count = ZELK_TRY(rounds_player_count(owners));
    change_rounds_events(owners, [](EventStore& e) {
        e.time_credit = service_seconds;
        e.section_open = 1;
    });
    // Shared by the two early exits and the normal end, so that `at_service` is 0 after each of
    // them.
    const auto leave_service = [&owners] { change_rounds_events(owners, [](EventStore& e) { e.at_service = 0; }); };
    // Unlike inspection_round, this loop does not look at the entry word: a player who is out also
    // gets his turn.
    for (std::uint32_t p = 0; p < count; ++p) {
        change_rounds_events(owners, [&](EventStore& e) { e.current_player = p; });
        logfile::write_program_line(fmt::format("menu::standings_steps::service_round: player {} to the service area", p + 1));
        ZELK_TRY(ops.steps.show_menu_frame());
        event_steps::wait_up_to(ops.steps, event_steps::first_wait);
        ZELK_TRY(state_store::fade(owners, ops, false));
        event_steps::wait_up_to(ops.steps, event_steps::second_wait);
        // The total starts from 0 for each player, so one player's sum does not run on into the
        // next one's turn.
        change_service(owners, [](ServiceRecord& s) { s.total = 0; });
        ZELK_TRY(cars_store::car_figures_text(owners));
        // carry_out_repairs raises this flag and does not lower it, so it has to be cleared before
        // the next player's service screen.
        owners.screens->state_store.write()->repairs_running = 0;
        ZELK_TRY(ops.steps.run_loop(service_loop));
        if (left_with_bit_0(ops)) {
            leave_service();
            return ok();
        }
        logfile::write_program_line(fmt::format("menu::standings_steps::service_round: the repairs of player {}", p + 1));
        ZELK_TRY(state_store::carry_out_repairs(owners, ops.driver));
        // The score the service screen shows once the repairs are done, worked out here as well:
        // a frame that could not be drawn leaves no stale score behind.
        const bool failed = state_store::inspect_current_player(owners) < 100;
        // A pass writes the running entry as well, so a player who came in as out is back in the
        // section once his car scores 100.
        set_entry(owners, p, failed ? players_store::entry_out : players_store::entry_running);
        if (!failed) continue;
        // Marks are made for failed cars only, just before the inspection loop; inspection_round
        // makes them for every car it inspects.
        ZELK_TRY(state_store::mark_inspection(owners));
        ZELK_TRY(ops.steps.run_loop(inspection_loop));
        if (left_with_bit_0(ops)) {
            leave_service();
            return ok();
        }
        add_excluded(owners);
    }
    close_section_if_all_out(owners, count);
    leave_service();
    return ok();
}

}  // namespace zelk::menu::standings_steps
