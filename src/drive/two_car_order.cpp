/*
 * Works on the raw car blocks: one function turns two readings of car 0 into sound levels, the
 * other ranks the players by route checkpoint and then by offset along the route. Neither keeps
 * state of its own; the places live in the car blocks, and the random word belongs to the caller.
 */
#include "drive/two_car_order.hpp"

#include <bit>
#include <cstring>

#include "drive/car_fields.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::drive {
namespace {

std::int32_t i32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::span<std::uint8_t> car_of(std::span<std::uint8_t> cars, std::uint32_t n) {
    if (cars.size() < std::size_t{n + 1} * blocks::car_size) panic("a player's car past the car blocks");
    return cars.subspan(std::size_t{n} * blocks::car_size, blocks::car_size);
}

void set_place(std::span<std::uint8_t> cars, std::uint32_t n, std::int32_t place) {
    std::memcpy(car_of(cars, n).data() + car::two_car_place, &place, 4);
}

// Subtracting as unsigned makes an overflow wrap instead of being undefined.
std::int32_t difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Car a against car b: the checkpoint difference, or the along-offset difference when level.
std::int32_t lead(std::span<std::uint8_t> cars, std::uint32_t a, std::uint32_t b) {
    const auto ca = car_of(cars, a), cb = car_of(cars, b);
    const std::int32_t d = difference(i32_at(ca, car::route_checkpoint), i32_at(cb, car::route_checkpoint));
    return d != 0 ? d : difference(i32_at(ca, car::along_offset), i32_at(cb, car::along_offset));
}

bool finished(std::span<std::uint8_t> cars, std::uint32_t n) {
    return i32_at(car_of(cars, n), car::finish_flag) != 0;
}

}  // namespace

void duel_sound_levels(std::span<const std::uint8_t> car0, DuelSounds& sounds, std::uint32_t& second_random) {
    const auto a = static_cast<std::uint32_t>(i32_at(car0, car::surface_noise_a));
    // A reading of 16 gives 0, 271 gives 63 and 272 or more gives 64. A negative reading becomes a
    // huge unsigned number and so also gives 64.
    sounds.first_level = a >= 272 ? 64 : a < 16 ? 0 : a / 4 - 4;
    // The random word advances only on steps with a level above 55, that is a reading of 240 or
    // more.
    if (sounds.first_level > 55) {
        second_random = math::step_random_word(second_random);
        const auto v = static_cast<std::int32_t>(second_random);
        if (v >= 0 && v <= 8589934) sounds.timed_request = 1;
    }
    const std::int32_t d = i32_at(car0, car::duel_measure);
    // Squaring drops the sign, so only the size of the measure matters: up to 191 gives 0, 256
    // gives 8, 543 gives 63 and 544 gives 64.
    const std::uint32_t q = static_cast<std::uint32_t>(d) * static_cast<std::uint32_t>(d);
    if (q > 294911) {
        sounds.second_level = 64;
    } else {
        const std::int32_t level = static_cast<std::int32_t>(q >> 12) - 8;
        sounds.second_level = level < 0 ? 0 : static_cast<std::uint32_t>(level);
    }
}

void two_car_order(std::span<std::uint8_t> cars, std::uint32_t player_count, std::uint32_t race_mode) {
    if (race_mode != 0 || player_count == 1) {
        set_place(cars, 0, -1);
        set_place(cars, 1, -1);
        return;
    }
    // A count of 0 is ranked like 2, on cars 0 and 1. When they are exactly level, car 0 takes
    // first place.
    if (player_count == 0 || player_count == 2) {
        if (finished(cars, 0) || finished(cars, 1)) return;
        const bool first = lead(cars, 0, 1) >= 0;
        set_place(cars, 0, first ? 1 : 2);
        set_place(cars, 1, first ? 2 : 1);
        return;
    }
    for (std::uint32_t i = 0; i < player_count; ++i)
        if (finished(cars, i)) return;
    std::uint32_t places[8]{};
    if (player_count > 8) panic("more players than the car blocks hold");
    for (std::uint32_t i = 0; i < player_count; ++i) {
        std::uint32_t ahead = 0;
        for (std::uint32_t j = 0; j < player_count; ++j) {
            if (j == i) continue;
            const std::int32_t d = lead(cars, j, i);
            // A tie counts the lower-numbered car as ahead, so the places stay distinct: three
            // level cars get 1, 2 and 3.
            if (d > 0 || (d == 0 && j < i)) ++ahead;
        }
        places[i] = ahead + 1;
    }
    for (std::uint32_t i = 0; i < player_count; ++i) set_place(cars, i, static_cast<std::int32_t>(places[i]));
}

}  // namespace zelk::drive
