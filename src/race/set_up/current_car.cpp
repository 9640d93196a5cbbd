/*
 * Keeps the current car's number in the blocks store and copies the session's one current-car
 * record over the block that number leads to.
 */
#include "race/set_up/current_car.hpp"

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

using namespace blocks_store;

std::uint32_t current_car(Session& session) {
    return blocks_store_ref(session)->u32(word_at(current_car_word));
}

void set_current_car(Session& session, std::uint32_t car) {
    borrow_blocks_store_mut(session)->set_u32(word_at(current_car_word), car);
}

Status current_car_block(Session& session) {
    // The low three bits pick the place, so a stored 9 reads place 1. The handle found there, not
    // the place number, decides which block is overwritten.
    const std::uint32_t current = current_car(session) & 7u;
    const std::uint32_t handle = blocks_store_ref(session)->u32(word_at(car_places_word + current));
    if (handle == no_car) return Error::bad_input("the current car's block is null");
    const std::uint32_t car = checked_handle_car(handle);
    auto record = session.current_car.read();
    auto cars = session::car_blocks_mut(session);
    physics::Car::clone(physics::CarRef(cars->data() + car * blocks::car_size), *record);
    return ok();
}

}  // namespace zelk::race
