/*
 * Turns elapsed game-clock time into whole race steps and leaves two draw records per car for the
 * frame drawing. run_due_steps reads the clock once, due_steps splits the time owed, and step_runs
 * decides which ticks call replay_check. After such a tick the car blocks are copied into the
 * records under the draw lock. Time short of a whole step stays owed through stepped_time, and
 * step_blend turns it into the blend share.
 */
#include "drive/due_steps.hpp"

#include "debug/profile_counters.hpp"
#include "drive/car_fields.hpp"
#include "drive/drive_step.hpp"
#include "drive/race_net.hpp"
#include "input/store.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

// Rows of the draw record: (record offset, car offset, bytes). The first four words are stored
// in the order first, third, second, fourth and are copied apart from the table.
struct DrawRow {
    std::size_t record, car, bytes;
};
constexpr DrawRow draw_rows[] = {
    {20, 1536, 8},  {28, 1480, 4},  {32, 1508, 8},  {40, 1516, 4},  {44, 1544, 4},  {48, 1504, 4},
    {52, 152, 64},  {116, 1844, 64}, {180, 1352, 16}, {196, 1656, 16}, {212, 3156, 48}, {260, 400, 8},
    {268, 216, 12},
};
constexpr std::size_t swapped_words = 1520;
// Record offsets 4, 8, 12 and 16 are filled from car offsets 1520, 1528, 1524 and 1532.
constexpr std::size_t swapped_order[] = {0, 2, 1, 3};

}  // namespace

DueSteps due_steps(std::uint32_t now, std::uint32_t stepped_time) {
    DueSteps due;
    due.start = stepped_time;
    // The signed difference keeps the comparison right when the millisecond clock wraps. With now
    // 5000 and stepped_time 3500, start becomes 4000 and 100 steps are owed; the 500 ms before
    // that are dropped.
    if (static_cast<std::int32_t>((now - catch_up_ms) - stepped_time) >= 0) due.start = now - catch_up_ms;
    due.elapsed = now - due.start;
    due.steps = due.elapsed / step_ms;
    return due;
}

bool step_runs(std::uint32_t tick, std::uint32_t morvarps) {
    if (morvarps == 0) return true;
    if (tick & 1) return false;
    if (morvarps == 1) return true;
    // Tick 2 gives 3 & 2 and runs, tick 4 gives 5 & 2 = 0 and is skipped, tick 6 runs again.
    return ((tick + 1) & 2) != 0;
}

float step_blend(std::uint32_t last_clock, std::uint32_t stepped_time, bool frozen) {
    // Unsigned, so a stepped_time ahead of the clock wraps to a huge value and blends as 1.0.
    std::uint32_t passed = last_clock - stepped_time;
    if (frozen || passed >= step_ms) return 1.0f;
    return (x87::Value(static_cast<double>(passed)) / x87::Value(10.0)).f32();
}

void fill_draw_record(DrawRecord& record, ImageCRef<blocks::car_size> car) {
    record.set_u32(0, 1);
    for (std::size_t i = 0; i < 4; ++i) record.set_u32(4 + 4 * i, car.u32(swapped_words + 4 * swapped_order[i]));
    for (const auto& row : draw_rows) record.put_bytes(row.record, car.bytes(row.car, row.bytes));
}

void reset_draw_records(RaceContext& context) {
    {
        std::lock_guard hold(context.draws.lock);
        for (auto& pair : context.draws.records)
            for (auto& record : pair) record.set_u32(0, 0);
    }
    context.race.step_blend = 1.0f;
    context.race.loop_running = true;
}

std::atomic<std::uint64_t>& due_step_counter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

Status run_due_steps(RaceContext& context) {
    RaceWords& race = context.race;
    const std::uint32_t now = system::milliseconds(context.clock);
    race.race_time = now;
    const DueSteps due = due_steps(now, race.stepped_time);
    race.last_clock = now;
    race.steps_due = due.steps;
    // Moves by whole steps only: from 1000 to a clock of 1037 it becomes 1030, and the 7 ms left
    // give a blend of 0.7. It is stored even when frozen, so frozen time is not made up later.
    race.stepped_time = due.start + due.steps * step_ms;
    // The freeze pair the key step keeps in the race settings.
    const bool frozen = race::owner_shared::settings::read(context.session)->u32(race::settings_cell::frozen) != 0;

    if (!frozen && due.elapsed >= step_ms) {
        for (std::uint32_t p = 0; p < race.pressed_buttons.size(); ++p)
            race.pressed_buttons[p] = input::take_pressed_buttons(context.input_store.players[p]);
        for (std::uint32_t i = 0; i < due.steps; ++i) {
            due_step_counter().fetch_add(1, std::memory_order_relaxed);
            debug::count_fixed_step();
            if (race::blocks_store::car_blocks_ref(context.session)->u32(car::ground_probes) == 0)
                return Error::fatal(0, "car 0 without ground probes");
            // The tick counts up for skipped steps too; otherwise slow motion would stay stuck on
            // the first refused tick.
            const std::uint32_t tick = race.race_ticks++;
            if (step_runs(tick, race::owner_shared::after_credits(context.session))) {
                ZELK_TRY(replay_check(context));
                auto cars = race::blocks_store::car_blocks_ref(context.session);
                // Taken after replay_check, so the lock covers only the copying. Each car's
                // current record becomes its previous one before the new fill.
                std::lock_guard hold(context.draws.lock);
                for (std::size_t c = 0; c < blocks::car_count; ++c) {
                    auto& pair = context.draws.records[c];
                    pair[0] = pair[1];
                    fill_draw_record(pair[1], ImageCRef<blocks::car_size>(cars->data() + c * blocks::car_size));
                }
            }
            // Leaving early drops the remaining steps, since stepped_time already counts them.
            if (ZELK_TRY(race::players_done(context.session, chosen_player_car(context.net)))) break;
        }
    }
    race.step_blend = step_blend(race.last_clock, race.stepped_time, frozen);
    return ok();
}

}  // namespace zelk::drive
