// The race cars of one view: whether any drawn car has its lights on, whether the viewed
// player's car is seen from outside, and each car turned into view space, tested against the
// view cone and handed to the car drawing when it lies inside. Car jobs on the pool draw one car
// at a time under the lock of the frame's shared drawing state.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "race/frame_draw/view_lamps.hpp"
#include "scene/view_texts.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::string_view no_snapshot_place = "no car block's place for a snapshot";
inline constexpr std::string_view car_without_block = "a car without its block";
inline constexpr std::uint32_t outside_bit = 0x20;

// What this step reads of a car's snapshot.
struct CarInViewSnapshot {
    std::uint8_t driver_kind = 0;  // 0: no driver
    std::uint8_t lights_on = 0;
    std::array<std::int32_t, 3> position{};
    std::uint32_t light_colour = 0;
};

// The race's cars: the BlocksStore's car places 0..7 (0 or 0xCB000000 | n) and the snapshots by
// car number.
struct CarsInView {
    std::array<std::uint32_t, 8> places{};
    std::uint32_t race_cars = 0;
    std::array<std::optional<CarInViewSnapshot>, 8> snapshots{};
};

// The lights word: the lights_on bytes of the race cars with a driver ORed together, ORed with
// the view's lamp count.
Status gather_car_light_bits(const CarsInView& cars, LampWork& lamps);

// The view as the viewed car's test reads it.
struct ViewedCarInput {
    std::uint32_t course_drawing = 0;  // the view's course-drawing flag
    std::uint32_t view_slot = 0;       // the plain slot's view byte, resolved
    std::array<std::uint32_t, 2> player_cars{};
    std::uint32_t player_base = 0;
};
struct ViewedCar {
    bool outside = false;
    std::uint32_t car = 0;  // the car place that marks the piece drawn aside
};
// Bit 5 of the viewed player's car drawing word, with that car's place.
ViewedCar viewed_car_outside(const CarsInView& cars, const ViewedCarInput& input, PlainSlot& slot);

// Three extended values rounded to i32 in the thread's mode (0x80000000 for NaN or out of range).
std::array<std::int32_t, 3> round_view_point(const std::array<x87::X87Extended, 3>& values);

// What the car being drawn leaves in the view's work: its number and the light colour.
struct CarSeenWork {
    std::uint32_t current_car = 0;
    std::uint32_t light_colour = 0;
};

// The view a car is tested against and the car drawing it is handed to.
struct CarSeenView {
    std::span<const float, 15> view_matrix;
    double widening = 1.0;
    std::function<Status(std::uint32_t car)> draw_car;
};

// Car (car & 7) turned into view space (kept in the car-draw words) and drawn when it lies in the
// cone; the count of cars drawn rises by one for a drawn car.
Status draw_car_if_seen(const CarsInView& cars, const CarSeenView& view, CarSeenWork& work, PlainSlot& slot,
                        std::uint32_t car);

// The frame's shared drawing state: the lock car jobs draw under and the pending word the last
// finished job clears.
struct SharedDrawingState {
    PoisonLock lock;
    std::atomic<std::uint32_t> pending{0};
};

// One car job: the drawing under the state's lock. A job that unwinds leaves the lock poisoned.
Status draw_car_job(SharedDrawingState& state, const std::function<Status()>& draw);

}  // namespace zelk::race::frame_draw
