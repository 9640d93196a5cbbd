/*
 * Steps the stage and results choices kept in the menu stores, and starts the screens, events and
 * replays that depend on them. A choice is written before the services of event_world() run, since
 * the stage services receive only the owners and not the new value. Row counts pass between
 * actions in the same way: rally_results stores the number that stage_rows later takes its limit
 * from. Errors come back as a Status, while a refused choice, such as an arcade level that is not
 * open, plays a sound and counts as success.
 */
#include "menu/actions/event_actions.hpp"

#include <algorithm>
#include <array>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/actions/event_world.hpp"
#include "menu/actions/loop_actions.hpp"
#include "menu/actions/nested_loop.hpp"
#include "menu/replay_viewer/viewer_entry.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint32_t cheat_all_arcade_levels = 1u << 0;
constexpr std::uint32_t cheat_car_specs_mode_5 = 1u << 1;
constexpr std::uint8_t mode_19 = 19;

std::uint32_t cheat_bits(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& c) { return c.bits; });
}

// Some services report failure as a text and success as no text; this makes a Status of it, so
// that ZELK_TRY can pass the text on as a bad-input error.
Status failure_as_refusal(const FailureText& failure) {
    if (failure) return Error::bad_input(*failure);
    return ok();
}

Status start_arcade_level(LoopContext& screen, std::uint32_t level) {
    {
        // The block ends the write access before the next steps run, so they are not called while
        // the arcade store is held.
        auto arcade = screen.menu.arcade_store.write();
        arcade->arcade_level = level;
        arcade->progress = 0;
    }
    players_store::units_word_to_texts(screen.owners);
    return event_world().arcade_results(screen, 0);
}

}  // namespace

Status stage_page(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    system::owner::write(screen.menu.events, [constant](EventStore& event) {
        // The last page is an index and itself a valid page: with a last page of 2, forwards from
        // 2 gives 0 and back from 0 gives 2.
        const std::uint32_t p = event.stage_page, m = event.last_stage_page;
        if (constant == 1) event.stage_page = p < m ? p + 1 : 0;
        else event.stage_page = p == 0 ? m : p - 1;
        // The page counts from the first stage, so page 2 with a first stage of 5 makes stage 7
        // the current one.
        event.current_stage = event.stage_page + event.first_stage;
    });
    // Both steps run after the write has ended, and an error of either is returned with the new
    // page already stored.
    ZELK_TRY(event_world().stage_tables_for_choice(screen.owners));
    return event_world().stage_view_steps(screen.owners);
}

Status stage_field(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    // The step and its undoing pick the field through this one function, so both are sure to touch
    // the same word.
    const auto field = [constant](EventStore& event) -> std::uint32_t& {
        if (constant == 0) return event.stage_group;
        if (constant <= 2) return event.stage;
        return event.entry;
    };
    const std::uint32_t old = system::owner::write(screen.menu.events, [&](EventStore& event) {
        std::uint32_t& value = field(event);
        const std::uint32_t was = value;
        // The group is 0 or 1, the stage wraps within 0 to 5 and the entry within 1 to 6. The
        // comparisons also catch values past the end: a stage of 9 stepped on gives 0, and an
        // entry of 0 stepped back gives 6.
        switch (constant) {
        case 0: value = value == 0 ? 1 : 0; break;
        case 1: value = value >= 5 ? 0 : value + 1; break;
        case 2: value = value == 0 ? 5 : value - 1; break;
        case 3: value = value >= 6 ? 1 : value + 1; break;
        default: value = value <= 1 ? 6 : value - 1; break;
        }
        return was;
    });
    Status tables = event_world().stage_tables_for_choice(screen.owners);
    if (!tables) system::owner::write(screen.menu.events, [&](EventStore& event) { field(event) = old; });
    return tables;
}

// The limit is 81 within 90 rows, else the row count less 9; fewer than ten rows keep the
// first row at 1 rather than going to a row before the table.
Status stage_rows(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    // The constant holds two choices: 2 and above selects the fixed 90 rows, and an odd value
    // means forwards.
    const bool of_90 = constant >= 2, forwards = constant % 2 == 1;
    std::int64_t limit = rows_of_90_limit;
    if (!of_90) {
        const std::uint32_t rows = system::owner::read(screen.menu.events, [](const EventStore& e) { return e.results_rows; });
        // Signed 64-bit arithmetic keeps a small row count from wrapping: 4 rows give -5, which is
        // raised to 1, while 35 rows give 26.
        limit = std::max<std::int64_t>(std::int64_t{rows} - 9, 1);
    }
    {
        auto champ = screen.menu.champ_store.write();
        const std::int64_t r = champ->first_row;
        // Rows count from 1. With the limit of 81, forwards goes from 71 to 81 and then to 1, and
        // back from any row below 11 goes to 81.
        const std::int64_t next = forwards ? (r < limit ? r + 10 : 1) : (r < 11 ? limit : r - 10);
        champ->first_row = static_cast<std::uint32_t>(next);
    }
    return failure_as_refusal(event_world().standings_caption(screen.owners));
}

Status view_stage_details(LoopContext& screen, const MenuAction&, std::uint32_t) {
    const std::uint8_t time_trial = system::owner::read(screen.menu.events, [](const EventStore& e) { return e.time_trial; });
    LoopContext context = nested_context(screen);
    // Only an error of the nested loop is passed on; its result on success is not used.
    ZELK_TRY(run_loop(time_trial == 1 ? time_trial_stage_details_loop_id : stage_details_loop_id, context));
    return ok();
}

// The order of the tests decides: a time-trial byte of 3 gives 4 even with the cheat bit set, a
// byte of 2 gives 5 with the bit and 3 without it, and 0 or 1 without the bit gives 1.
std::uint8_t car_specs_mode(std::uint8_t time_trial, std::uint32_t bits) {
    if (time_trial > 2) return 4;
    if (bits & cheat_car_specs_mode_5) return 5;
    return time_trial == 2 ? 3 : 1;
}

// Makes the action's player the current one for as long as the details are shown, then puts the
// former player back.
Status player_car_specs(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    const auto [kept, time_trial] = system::owner::write(screen.menu.events, [&](EventStore& event) {
        const std::uint32_t was = event.current_player;
        event.current_player = action.first;
        return std::pair{was, event.time_trial};
    });
    const std::uint8_t mode = car_specs_mode(time_trial, cheat_bits(screen.owners));
    LoopContext context = nested_context(screen, mode);
    Status shown = ok();
    // The error is kept in a variable and not returned at once, because an early return would skip
    // putting the former player back.
    if (const auto ran = run_loop(car_specs_display_loop_id, context); !ran) {
        shown = ran.error();
    } else if (mode != 4 && (screen.menu.captions_store.read()->ask_before_leaving & 1) == 0) {
        // This has to run while the chosen player is still the current one, so it comes before the
        // write below.
        shown = cars_store::current_player_car(screen.owners, mode);
    }
    system::owner::write(screen.menu.events, [kept = kept](EventStore& event) { event.current_player = kept; });
    return shown;
}

Status start_arcade(LoopContext& screen, const MenuAction&, std::uint32_t) {
    return start_arcade_level(screen, 0);
}

Status arcade_level(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    const std::uint32_t level = action.first;
    bool open = (cheat_bits(screen.owners) & cheat_all_arcade_levels) != 0;
    // The range test comes first because the level is used as an index: level 8 reads element 7,
    // and level 0 would fall before the array.
    if (!open && level >= 1 && level <= 8) open = screen.menu.arcade_store.read()->levels_won[level - 1] == 1;
    if (!open) {
        screen_world().play_menu_sound(screen.owners, refusal_sound);
        return ok();
    }
    return start_arcade_level(screen, level);
}

Status start_event_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    return event_world().start_event(screen, static_cast<PlayerMode>(action.first), static_cast<EventKind>(action.second));
}

Status replay_item(LoopContext& screen, const MenuAction&, std::uint32_t mode) {
    EventWorld& world = event_world();
    const bool launched = world.launch_word(screen.owners) == 1;
    const bool recorded = world.replay_recorded(screen.owners) == 1;
    switch (mode) {
    case 3:
        // With the launch word at 1 the save is passed over silently and counts as success.
        if (launched) return ok();
        // A race that was not recorded has no replay to save: the player is told why.
        if (world.replay_recorded(screen.owners) == 0) {
            const std::string& why = screen.owners.saves->replay_cell->not_recorded;
            replay_viewer::tell_replay_not_saved(why.empty() ? "the last race was not recorded" : why);
            return ok();
        }
        return world.play_back(screen, 3);
    case 1:
        // Playing the last race needs a recorded replay and no single-rally launch; otherwise the
        // item waits, plays the refusal sound and still returns success.
        if (!launched && recorded) return world.play_back(screen, 1);
        refusal_wait(screen.owners, replay_refusal_wait_ms);
        screen_world().play_menu_sound(screen.owners, refusal_sound);
        return ok();
    default:
        // The viewer is handed over as a callable, so that the tune service decides what happens
        // once it has returned.
        return world.return_to_menu_tune(screen.owners, [&] { return world.play_back(screen, 2); });
    }
}

// An error of any step leaves menu flag 7 set.
Status rally_results(LoopContext& screen, const MenuAction&, std::uint32_t) {
    EventWorld& world = event_world();
    Owners& owners = screen.owners;
    set_menu_flag(MenuFlag::StateByte7, screen.menu, 1);
    ZELK_TRY(world.build_standings_a(owners));
    if (screen.menu.champ_store.read()->event_mode == mode_19) {
        ZELK_TRY(world.mode_19_results(screen));
    } else {
        ZELK_TRY(failure_as_refusal(world.players_results(owners, 6)));
        ZELK_TRY(world.standings_steps(owners));
        const bool by_class = screen.menu.state_store.read()->class_mode == 2;
        const std::uint32_t rows = ZELK_TRY(world.results_list(owners, by_class));
        // The count goes into the store before the display runs; stage_rows derives its limit from
        // it.
        system::owner::write(screen.menu.events, [rows](EventStore& event) { event.results_rows = rows; });
        ZELK_TRY(world.results_display(screen));
    }
    set_menu_flag(MenuFlag::StateByte7, screen.menu, 0);
    return ok();
}

Status championship_standings(LoopContext& screen, const MenuAction&, std::uint32_t) {
    EventWorld& world = event_world();
    Owners& owners = screen.owners;
    ZELK_TRY(world.set_up_standings_b(owners));
    const bool three_tables = screen.menu.champ_store.read()->event_mode == mode_19;
    struct Table {
        std::uint32_t kind, a, b;
    };
    // A row is found by its kind, and a kind past the end stops the building. The order 0, 1, 3
    // therefore builds two tables, and 0, 0, 2 builds three, the first of them twice.
    constexpr std::array<Table, 3> kinds{{{0, 0, 0}, {1, 1, 1}, {2, 2, 1}}};
    const std::array<std::uint32_t, 3> order = three_tables ? std::array<std::uint32_t, 3>{0, 0, 2}
                                                            : std::array<std::uint32_t, 3>{0, 1, 3};
    for (const std::uint32_t kind : order) {
        if (kind >= kinds.size()) break;
        const Table& table = kinds[kind];
        ZELK_TRY(failure_as_refusal(world.build_standings_table(owners, table.kind, table.a, table.b)));
    }
    if (!three_tables) {
        // The list is run for its effect and its errors; the row count is dropped here, unlike in
        // rally_results.
        const bool by_class = screen.menu.state_store.read()->class_mode == 2;
        (void)ZELK_TRY(world.results_list(owners, by_class));
    }
    set_menu_flag(MenuFlag::StateByte8, screen.menu, 1);
    ZELK_TRY(three_tables ? world.mode_19_standings_display(screen) : world.standings_display(screen));
    // Reached only when the display succeeded, so an error leaves menu flag 8 set.
    set_menu_flag(MenuFlag::StateByte8, screen.menu, 0);
    return ok();
}

// Mode 0 opens the settings; another mode goes on to the lobby as a byte, with an empty
// invitation.
Status network_entry(LoopContext& screen, const MenuAction&, std::uint32_t mode) {
    if (mode == 0) return event_world().network_settings(screen);
    return screen_world().lobby_loop(screen, static_cast<std::uint8_t>(mode), Invitation{});
}

}  // namespace zelk::menu
