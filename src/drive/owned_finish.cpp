#include "drive/owned_finish.hpp"

#include "drive/frame_step.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t escape_key = 1, return_key = 28;

}  // namespace

OwnedFinish::OwnedFinish(Owners& owners, std::unique_ptr<OwnedRace> owned)
    : race(std::move(owned)), context{*owners.session, table, variables} {}

std::unique_ptr<OwnedFinish> owned_finish(Owners& owners, const FinishRequest& request, FinishSteps steps) {
    auto finish = std::make_unique<OwnedFinish>(owners, owned_race(owners, std::move(steps.leave_on_close)));
    FinishContext& c = finish->context;
    RaceContext& race = finish->race->context;
    c.finish_stage = request.stage;
    c.finish_ctd_carnum = request.ctd_carnum;
    c.finish_car = request.car;
    c.finish_length = request.length;
    ClockRecord& clock = owners.system->clock;
    c.clock = [&clock] { return system::milliseconds(clock); };
    c.leave_keys = [&race] {
        const auto& keys = race.input.keys_down;
        return keys[escape_key] != 0 || keys[return_key] != 0 || race.input.pressed_keys[escape_key] != 0 ||
               race.input.pressed_keys[return_key] != 0;
    };
    c.press_count = [&race] { return race.input.pad_presses.load(); };
    c.init_everything = std::move(steps.init_everything);
    c.tidy_everything = std::move(steps.tidy_everything);
    // The clock words the race loop keeps: its start, and each turn's time and elapsed time.
    c.start_clocks = [&race](std::uint32_t now) {
        race.race.race_start = now;
        race.race.race_time = now;
        race.race.stepped_time = now;
    };
    c.turn_clocks = [&race](std::uint32_t now, std::uint32_t elapsed) {
        race.race.race_time = now;
        race.race.race_elapsed = elapsed;
    };
    c.frame_step = [&race] { return drive::frame_step(race, no_overlay); };
    return finish;
}

Status run_owned_finish(Owners& owners, const FinishRequest& request, FinishSteps steps) {
    auto finish = owned_finish(owners, request, std::move(steps));
    return finish_run(finish->context);
}

}  // namespace zelk::drive
