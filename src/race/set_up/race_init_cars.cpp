/*
 * Prepares the car blocks for the start with message defaults, damage levels and one first step
 * for each counted car that has a driver. The damage levels are worked out from the damage values
 * as they stand, so any change to those values has to come first. single_car_init keeps its loop
 * position in the session's current-car number and fills the start tables once, after the loop.
 */
#include "race/set_up/race_init_cars.hpp"

#include <cmath>

#include "physics/step.hpp"
#include "race/set_up/arcade_grid.hpp"
#include "race/set_up/current_car.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {

namespace {

// The field of a default: its Car byte (field 3 a byte, field 6 the message slots).
constexpr std::array<std::size_t, 7> default_fields{1608, 1612, 1616, 3388, 1620, 1624, car_field::message_slots};
constexpr std::int32_t slot_field = 6;
constexpr std::int32_t byte_field = 3;
// Slots 0 to 6 are accepted, so the highest store is at message_slots + 24; the default list uses
// 0 to 4.
constexpr std::int32_t slot_room = 7;

// An entry is field, slot, value: {4, 0, 300} stores 300 at byte 1620, and {6, 4, -1} stores -1 at
// 1908 + 16 = 1924.
constexpr std::array<MessageDefault, 11> defaults{{
    {5, 0, 0}, {4, 0, 300}, {2, 0, 0}, {0, 0, 202}, {1, 0, 0}, {3, 0, 0},
    {6, 0, -1}, {6, 1, -1}, {6, 2, -1}, {6, 3, -1}, {6, 4, -1},
}};

constexpr std::array<std::uint8_t, 4> four{50, 75, 90, 100};
// The trailing 0 is padding, as in the two lists below. A row's count keeps it from being read,
// since any damage above 0 would pass it.
constexpr std::array<std::uint8_t, 4> three{50, 75, 90, 0};
constexpr std::array<std::uint8_t, 4> one_75{75, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> full{100, 0, 0, 0};

constexpr std::array<DamageLevelRow, 34> rows{{
    {548, 816, four, 4}, {540, 820, one_75, 1}, {552, 728, four, 4}, {556, 732, four, 4}, {560, 736, four, 4},
    {564, 740, four, 4}, {568, 744, four, 4},   {572, 748, four, 4}, {612, 752, four, 4}, {636, 756, four, 4},
    {640, 760, four, 4}, {672, 764, four, 4},   {704, 768, four, 4}, {692, 780, four, 4}, {668, 772, three, 3},
    {644, 828, full, 1}, {648, 832, full, 1},   {652, 836, full, 1}, {656, 840, full, 1}, {660, 844, full, 1},
    {664, 848, full, 1}, {616, 852, full, 1},   {620, 856, full, 1}, {624, 860, full, 1}, {628, 864, full, 1},
    {724, 776, three, 3}, {576, 784, full, 1},  {584, 788, full, 1}, {588, 792, full, 1}, {592, 796, full, 1},
    {596, 800, full, 1}, {600, 804, full, 1},   {604, 808, full, 1}, {608, 812, full, 1},
}};

}  // namespace

std::span<const MessageDefault> message_defaults() {
    return defaults;
}

Status reset_message_slots(Session& session, std::span<const MessageDefault> list) {
    for (std::uint32_t place = 0; place < blocks::car_count; ++place) {
        for (const MessageDefault& entry : list) {
            auto block = ZELK_TRY(blocks_store::block_mut(session, place));
            auto car = block.record();
            // at() throws on a field outside 0 to 6; a negative one turns into a huge index and
            // throws too.
            const std::size_t at = default_fields.at(static_cast<std::size_t>(entry.field));
            if (entry.field == byte_field) {
                car.set_u8(at, entry.value != 0 ? 1 : 0);
            } else if (entry.field == slot_field) {
                // An error here leaves the entries stored so far in place and the text buffer
                // unfilled.
                if (entry.slot < 0 || entry.slot >= slot_room) return Error::bad_input(entry_past_race_state);
                car.set_i32(at + 4 * static_cast<std::size_t>(entry.slot), entry.value);
            } else {
                car.set_i32(at, entry.value);
            }
        }
    }
    auto texts = session.race.message_texts.write();
    texts->fill(0, 16, 0x20);
    texts->fill(16, 16, 0xFF);
    return ok();
}

std::span<const DamageLevelRow> damage_level_rows() {
    return rows;
}

std::uint32_t damage_level(float damage, const DamageLevelRow& row) {
    // NaN compares false with every threshold, so without this line it would give level 0.
    if (std::isnan(damage)) return row.count;
    std::uint32_t level = 0;
    // A value equal to a threshold does not pass it: with 50, 75, 90 and 100, damage 90 gives
    // level 2 and 90.5 gives 3.
    for (std::uint8_t k = 0; k < row.count; ++k)
        if (damage > static_cast<float>(row.thresholds[k])) ++level;
    return level;
}

Status reset_damage_messages(Session& session) {
    for (std::uint32_t place = 0; place < blocks::car_count; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, place));
        auto car = block.record();
        for (const DamageLevelRow& row : rows) car.set_u32(row.level, damage_level(car.f32(row.damage), row));
    }
    return ok();
}

Status single_car_init(Session& session, const SingleCarOps& ops) {
    auto run = [](const std::function<Status()>& op) { return op ? op() : ok(); };
    const std::uint32_t cars = owner_shared::car_count(session);
    if (cars < 1 || cars > 8) return Error::bad_input(cars_count_outside);
    ZELK_TRY(run(ops.shown_cars));
    set_current_car(session, 0);
    // The number is read from the session again for each round, but the round's end sets it from
    // the local car, so an operation that alters it cannot make the loop skip or repeat a car.
    for (std::uint32_t car = current_car(session); car < cars; car = current_car(session)) {
        if (ops.clear_drive_requests) ops.clear_drive_requests();
        const std::uint32_t handle =
            blocks_store::blocks_store_ref(session)->u32(blocks_store::word_at(blocks_store::car_places_word + (car & 7)));
        // An empty place holds no_car, which is stored as it is; any other handle goes through the
        // check before it is stored.
        if (handle != blocks_store::no_car) blocks_store::checked_handle_car(handle);
        blocks_store::borrow_blocks_store_mut(session)->set_u32(blocks_store::word_at(blocks_store::current_car_word + 2),
                                                               handle);
        ZELK_TRY(keep_current_car(session));
        if (session.current_car.read()->u8(car_field::driver) != 0) {
            ZELK_TRY(run(ops.drive_computer_car));
            ZELK_TRY(run(ops.computer_car_control));
            if (ops.step_physics) {
                ZELK_TRY(ops.step_physics());
            } else {
                physics::CallerContext caller;
                physics::StepContext step{session, caller};
                ZELK_TRY(drive::step_physics(step));
            }
        }
        ZELK_TRY(current_car_block(session));
        set_current_car(session, car + 1);
    }
    ZELK_TRY(run(ops.animate_lit_faces));
    if (ops.fill_start_tables) return ops.fill_start_tables();
    return fill_start_tables(session);
}

}  // namespace zelk::race
