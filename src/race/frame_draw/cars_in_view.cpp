/*
 * Judges the race's cars for one view from copied snapshots and the plain slot's drawing words. A
 * car is reached from its place to the handle stored there, then the car number, then the
 * snapshot; lighting and drawing fail where a link is missing, while the outside test just answers
 * no. The view-space position is stored before the cone test, and a car that passes is counted and
 * then handed to the view's drawing callback. Pool jobs wrap such work in the shared lock.
 */
#include "race/frame_draw/cars_in_view.hpp"

#include <cstdlib>
#include <exception>

#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race::frame_draw {
namespace {

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The car-draw words: eight drawing words, then the rotated position of the car being drawn.
constexpr std::size_t rotated_at = 8 * 4;
// The slot-wide offset less the cell's own start, since the cell's accessors count bytes from that
// start.
constexpr std::size_t cars_drawn_at = plain_slot::cars_drawn - payload_at(PlainCell::FrameCounts);

// The snapshot of the car a place names: the place must hold a car block (`empty` otherwise).
Result<const CarInViewSnapshot*> snapshot_at(const CarsInView& cars, std::uint32_t place, std::string_view empty) {
    const std::uint32_t handle = cars.places[place & 7];
    if (handle == 0) return refused(empty);
    const std::uint32_t car = blocks_store::checked_handle_car(handle);
    if (car > 7) return refused(car_past_blocks);
    if (!cars.snapshots[car]) return refused(snapshot_outside);
    return &*cars.snapshots[car];
}

}  // namespace

Status gather_car_light_bits(const CarsInView& cars, LampWork& lamps) {
    if (cars.race_cars > 8) return refused(more_than_eight);
    std::uint32_t lit = 0;
    for (std::uint32_t c = 0; c < cars.race_cars; ++c) {
        const CarInViewSnapshot* snapshot = ZELK_TRY(snapshot_at(cars, c, no_snapshot_place));
        // A car without a driver adds nothing even if its lights are on. Light bytes 1 and 4 with
        // a lamp count of 2 give 7.
        if (snapshot->driver_kind != 0) lit |= snapshot->lights_on;
    }
    lamps.lights_word = static_cast<std::int32_t>(lit | static_cast<std::uint32_t>(lamps.lamp_count));
    return ok();
}

ViewedCar viewed_car_outside(const CarsInView& cars, const ViewedCarInput& input, PlainSlot& slot) {
    if (input.course_drawing != 1 || input.view_slot >= 4) return {};
    // Views 0 and 1 look their player's place up; views 2 and 3 count on from the base, so base 2
    // and view 3 give place 5.
    const std::uint32_t place = input.view_slot < 2 ? input.player_cars[input.view_slot] : input.player_base + input.view_slot;
    if (place >= cars.race_cars || place > 7 || cars.places[place] == 0) return {false, place};
    const std::optional<std::uint32_t> car = blocks_store::handle_car(cars.places[place]);
    if (!car || *car > 7) return {false, place};
    // The words are indexed by the handle's car number, not by the place: car 3's word is at byte
    // 12.
    const std::uint32_t word = slot.read<PlainCell::CarDraw>()->u32(4 * *car);
    return {(word & outside_bit) != 0, place};
}

std::array<std::int32_t, 3> round_view_point(const std::array<x87::X87Extended, 3>& values) {
    std::array<std::int32_t, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = x87::f64_to_i32(x87::f80_to_f64(values[i]));
    return out;
}

Status draw_car_if_seen(const CarsInView& cars, const CarSeenView& view, CarSeenWork& work, PlainSlot& slot,
                        std::uint32_t car) {
    const std::uint32_t c = car & 7;
    const CarInViewSnapshot* snapshot = ZELK_TRY(snapshot_at(cars, c, car_without_block));
    // Set before the cone test, so a car that is then not drawn still leaves its number and light
    // colour here.
    work.current_car = c;
    work.light_colour = snapshot->light_colour;

    std::array<x87::X87Extended, 3> in{}, turned{};
    for (std::size_t i = 0; i < 3; ++i) in[i] = x87::f64_to_f80(static_cast<double>(snapshot->position[i]));
    scene::rotate_point_ext(turned.data(), view.view_matrix, in.data());
    const std::array<std::int32_t, 3> at = round_view_point(turned);
    {
        auto words = slot.write<PlainCell::CarDraw>();
        for (std::size_t i = 0; i < 3; ++i) words->set_i32(rotated_at + 4 * i, at[i]);
    }

    // The game's 32-bit sums: they wrap as the unit's integer adds do.
    const auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
    const std::int32_t x = at[0], z = at[2];
    if (wrap(std::int64_t{z} + 0x40000) < 0) return ok();
    // An x of 0x80000000 stays negative when negated, but the subtraction below then wraps it to
    // 0x7FF80000, a large positive value.
    const std::int32_t magnitude = x < 0 ? wrap(-std::int64_t{x}) : x;
    const std::int32_t a = wrap(std::int64_t{magnitude} - 0x80000);
    // With no widening and z at 0x100000, x of 0x170000 is inside (0xF0000 less z is negative) and
    // 0x180000 is outside (exactly 0).
    const bool inside = view.widening > 1.0 ? view.widening * static_cast<double>(z) > static_cast<double>(a)
                                            : wrap(std::int64_t{a} - z) < 0;
    if (!inside) return ok();
    {
        auto counts = slot.write<PlainCell::FrameCounts>();
        counts->set_u32(cars_drawn_at, counts->u32(cars_drawn_at) + 1);
    }
    return view.draw_car ? view.draw_car(c) : ok();
}

Status draw_car_job(SharedDrawingState& state, const std::function<Status()>& draw) {
    PoisonGuard hold(state.lock);
    const Status drawn = draw();
    // Cleared while the lock is still held, and only on success: a failed drawing leaves the
    // pending word as it was.
    if (drawn.ok()) state.pending.store(0);
    return drawn;
}

}  // namespace zelk::race::frame_draw
