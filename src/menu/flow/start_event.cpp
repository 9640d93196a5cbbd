#include "menu/flow/start_event.hpp"

#include "menu/flow/flow_variables.hpp"
#include "menu/flow/run_step.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::menu::flow {
namespace {

std::uint8_t leave_confirmed(FlowContext& f) { return f.menus.loop_store.read()->event_left; }

void set_current_player(FlowContext& f, std::uint32_t n) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.current_player = n; });
}

// The carry of a car choice that is not fixed: 5 with the Unlock Cars cheat, else 0 when the
// flow store's car choice mode is 1, else 1.
std::uint8_t car_choice_carry(FlowContext& f) {
    const std::uint32_t cheats = system::owner::read(f.owners.players->cheats, [](const CheatWords& c) { return c.bits; });
    if ((cheats & 2) != 0) return 5;
    return f.menus.flow_store.read()->car_choice_mode == 1 ? 0 : 1;
}

std::uint32_t first_car_overbits(FlowContext& f) {
    return f.owners.session->race.state.read()->u32(race::state_cell::race_records);
}

// The event left: `left_event` := 1, `leave_confirmed` and `asked_to_leave` := 0, then step 52.
StepResult leave_event(FlowContext& f) {
    system::owner::write(f.menus.events, [](EventStore& e) { e.left_event = 1; });
    {
        auto loop = f.menus.loop_store.write();
        loop->event_left = 0;
        loop->ask_leave = 0;
    }
    return run_kind(f, 52);
}

}  // namespace

StepResult single_rally_one(FlowContext& f) {
    for (const std::uint8_t k : {0, 5, 6}) ZELK_TRY(run_kind(f, k));
    system::owner::write(f.menus.events, [](EventStore& e) {
        e.player_count = 1;
        e.event_kind = 0;
    });
    f.menus.loop_store.write()->event_left = 0;
    ZELK_TRY(run_kind(f, 8));
    set_current_player(f, 0);
    f.carry = car_choice_carry(f);
    ZELK_TRY(run_kind(f, 58));
    if ((f.menus.captions_store.read()->ask_before_leaving & 1) != 0) return std::uint8_t{0};
    ZELK_TRY(run_kind(f, 59));
    for (;;) {
        ZELK_TRY(run_kind(f, 60));
        if (leave_code(f) == 1 || leave_confirmed(f) == 1) return leave_event(f);
        const std::uint32_t p = flow_game::read_variable(f, flow_game::variable_id(3));
        if (p > 3) return Error::bad_input(std::string(current_player_past_four));
        players_store::mark_entered(f.owners, p);
        ZELK_TRY(run_kind(f, 56));
        ZELK_TRY(run_kind(f, 63));
        if (first_car_overbits(f) != 0) {
            set_current_player(f, 0);
            ZELK_TRY(run_kind(f, 64));
            if (leave_code(f) == 1) return leave_event(f);
        }
        ZELK_TRY(run_kind(f, 53, 1));
        ZELK_TRY(run_kind(f, 74));
        if ((f.menus.loop_store.read()->ask_leave & 1) != 0 || leave_confirmed(f) == 1) return leave_event(f);
    }
}

Status start_event(LoopContext& context, PlayerMode mode, EventKind kind) {
    FlowContext flow = flow_context(context);
    StepResult ran = std::uint8_t{0};
    if (kind == EventKind::SingleRally && mode == PlayerMode::One) ran = single_rally_one(flow);
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    if (!ran.ok()) return std::move(ran).error();
    return ok();
}

}  // namespace zelk::menu::flow
