// Readers of car blocks, car parts and car state through handles and pointer places.
#include "zelk/base/memory/car_block_readers.hpp"

#include <string>

#include "zelk/base/memory/session.hpp"

namespace zelk::race::blocks_store {

namespace {

Error error(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// A car's record inside the car blocks' payload.
physics::CarCRef car_in(ImageCRef<blocks::CarBlocks::size> cars, std::uint32_t car) {
    return physics::CarCRef(cars.data() + car * blocks::car_size);
}

// Resolves the handle to a car number before borrowing the blocks, then runs read on that car's
// record. The borrow lasts until read has returned, so read must hand back a plain result and not
// a reference into the record.
template <typename F>
Result<bool> with_handle_car(Cell<blocks::CarBlocks>& cell, std::uint32_t handle, F&& read) {
    if (handle == no_car) return error("a view's block");
    std::uint32_t car = checked_handle_car(handle);
    auto cars = session::read(cell);
    return read(car_in(cars.image(), car));
}

}  // namespace

// Looks up the player's place in the store and returns a write borrow of that car. Both a player
// number out of range and an empty place give the same error.
Result<CarBlockWrite> network_player_car(std::uint32_t player, Session& session) {
    if (player >= blocks::car_count) return error("the network player's car");
    std::uint32_t word = blocks_store_ref(session)->u32(word_at(car_places_word + player));
    if (word == no_car) return error("the network player's car");
    std::uint32_t car = checked_handle_car(word);
    return CarBlockWrite(session::car_blocks_mut(session), car);
}

// Makes car 0 the current one and refreshes the session's copy of it. The place is checked first,
// so a missing block leaves the current car number as it was.
Status car0_block(Session& session) {
    if (blocks_store_ref(session)->u32(word_at(car_places_word)) == no_car)
        return error("car 0 without its block");
    // This write borrow ends with the statement, before keep_current_car reads the store again.
    borrow_blocks_store_mut(session)->set_u32(word_at(current_car_word), 0);
    return keep_current_car(session);
}

bool is_car_handle(Cell<blocks::CarBlocks>* cell, std::uint32_t handle) {
    if (!cell) return false;
    // The read borrow is taken before the handle is compared, so it happens for no_car as well.
    auto cars = session::read(*cell);
    if (handle == no_car) return false;
    (void)checked_handle_car(handle);  // a word that names no block is refused
    return true;
}

// Returns the guard itself, so the block stays borrowed for as long as the caller holds the
// result.
Result<ReadGuard<blocks::CarParts>> car_record_block(Cell<blocks::CarParts>* cell) {
    if (!cell) return error("a car record without its block");
    return session::read(*cell);
}

// Copies the object out of the car's parts, so the result stays usable after the read borrow ends
// on return.
Result<Image<ring_object_size>> ring_entry_object(std::uint32_t handle, Cell<blocks::CarParts>* cell) {
    if (!cell || handle == no_car) return error("a ring entry without its object");
    std::uint32_t car = checked_handle_car(handle);
    auto parts = session::read(*cell);
    Image<ring_object_size> object;
    object.put_bytes(0, parts->bytes(car * blocks::car_parts_size + ring_object, ring_object_size));
    return object;
}

// Finds the record through the store's place and clones it, so later changes to the car blocks do
// not show in the result. A failed lookup passes its error on.
Result<Image<blocks::car_size>> car_block_copy(const StorePlace& store, std::uint32_t place,
                                               const std::uint8_t* car_blocks) {
    auto found = store.with(
        [&](StoreImage image) { return block_in_copy(image, car_blocks, place, "a car's block"); });
    if (!found) return std::move(found).error();
    Image<blocks::car_size> copy;
    physics::Car::clone(copy, *found);
    return copy;
}

Result<bool> view_car_flag(Cell<blocks::CarBlocks>& cell, std::uint32_t handle) {
    return with_handle_car(cell, handle,
                           [](physics::CarCRef car) { return (car.u8(view_flags) & 0x40) != 0; });
}

// Decides whether the light is lit at the current counter value. A stopped blink or an invalid
// notice is dark whatever the period.
bool blink_on(physics::CarCRef car) {
    if (car.u8(blink_stopped) != 0) return false;
    if (car.u8(notice_valid) == 0) return false;
    std::int32_t period = car.i32(blink_period);
    // Zero or a negative period means lit all the time, and returning here also keeps the
    // remainder below from dividing by zero.
    if (period <= 0) return true;
    std::uint32_t lit = car.u32(blink_counter) % static_cast<std::uint32_t>(period);
    // The first half of each period is lit, rounded down. With period 5 the half is 2, so
    // remainders 0 and 1 are lit and 2, 3 and 4 are dark; a period of 1 is never lit.
    return lit < static_cast<std::uint32_t>(period / 2);
}

Result<bool> car_blink_on(Cell<blocks::CarBlocks>& cell, std::uint32_t handle) {
    return with_handle_car(cell, handle, [](physics::CarCRef car) { return blink_on(car); });
}

}  // namespace zelk::race::blocks_store

namespace zelk::race {

// Copies the current car's block into session.current_car. This is a snapshot, so it has to be
// called again after the current car number or that car's block changes.
Status keep_current_car(Session& session) {
    using namespace blocks_store;
    std::uint32_t current = blocks_store_ref(session)->u32(word_at(current_car_word));
    // The number is used as an index into the car places just below, so it has to be checked
    // before that read.
    if (current >= blocks::car_count) checked_handle_car(current);  // refused: names no car
    std::uint32_t handle = blocks_store_ref(session)->u32(word_at(car_places_word + current));
    if (handle == no_car) return Error::bad_input("the current car's block is null");
    std::uint32_t car = checked_handle_car(handle);
    auto cars = car_blocks_ref(session);
    auto record = session.current_car.write();
    // Both guards are still held here, the read borrow on the blocks and the write borrow on the
    // copy, and they are released on return.
    physics::Car::clone(*record, physics::CarCRef(cars->data() + car * blocks::car_size));
    return ok();
}

}  // namespace zelk::race

namespace zelk::race::car_parts_store {

// Returns a copy of one car's parts. A car number out of range faults with the byte range it would
// have touched, before the block is accessed.
Image<blocks::car_parts_size> parts_of(const BlockPlace<blocks::CarParts>& parts, std::uint32_t car) {
    if (car >= blocks::car_count)
        image_fault(blocks::CarParts::size, car * blocks::car_parts_size, blocks::car_parts_size);
    return parts.with([&](ImageCRef<blocks::CarParts::size> image) {
        Image<blocks::car_parts_size> record;
        record.put_bytes(0, image.bytes(car * blocks::car_parts_size, blocks::car_parts_size));
        return record;
    });
}

}  // namespace zelk::race::car_parts_store

namespace zelk::session {

// Goes from the place to a car number through the store, then reads one word from that car's
// parts. A place that does not resolve returns its error before the parts are touched.
Result<std::uint32_t> car_parts_word(const race::blocks_store::StorePlace& store,
                                     const BlockPlace<blocks::CarParts>& parts, std::uint32_t place) {
    const std::uint32_t car = ZELK_TRY(
        store.with([&](race::blocks_store::StoreImage image) { return race::blocks_store::block_of(image, place); }));
    return race::car_parts_store::parts_of(parts, car).u32(race::car_parts_store::parts_word);
}

}  // namespace zelk::session
