#include "drive/owned_finish.hpp"

#include "drive/frame_step.hpp"
#include "drive/shown_cars.hpp"
#include "physics/course/race_camera_session.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t escape_key = 1, return_key = 28;

}  // namespace

OwnedFinish::OwnedFinish(Owners& owners, std::unique_ptr<OwnedRace> owned)
    : race(std::move(owned)), context{*owners.session, table} {}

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
        const input::KeyTables keys = race.input_store.key_tables.read();
        return keys.down[escape_key] != 0 || keys.down[return_key] != 0 || keys.pressed[escape_key] != 0 ||
               keys.pressed[return_key] != 0;
    };
    c.press_count = [&race] { return race.input_store.menu_presses.load(); };
    // The race's words and views are the start-up's: taken again once it has set up the one-car
    // race, for the first frame.
    c.init_everything = [&owners, &race, init = std::move(steps.init_everything)]() -> Status {
        if (init) ZELK_TRY(init());
        settle_race_start(race.race, race.session, owners.system->window_record);
        return shown_cars::shown_cars(race);
    };
    c.tidy_everything = std::move(steps.tidy_everything);
    // The race's key step: the key tables, the freeze and a screenshot when one is asked for.
    c.screenshot = [&race] { return race.hooks.key_step(race); };
    // The race camera of car 0, over the current-car record the turn keeps.
    c.update_camera = [&race] {
        Session& session = race.session;
        auto camera = session.race.race_camera.write();
        return physics::update_camera(session, *camera, race.race.ground,
                                      physics::CarImage(*session.current_car.write()));
    };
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
    InlineSection<FinishTable>* cell = steps.table;
    auto finish = owned_finish(owners, request, std::move(steps));
    if (cell) finish->table = *cell->read();
    const Status done = finish_run(finish->context);
    if (cell) *cell->write() = finish->table;
    return done;
}

}  // namespace zelk::drive
