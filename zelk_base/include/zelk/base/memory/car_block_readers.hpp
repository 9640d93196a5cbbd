// Readers that find a car block, a car's parts or a car's state through a handle or a pointer
// place of the BlocksStore. Their errors are values the caller reports or passes on; a handle
// that names no car is refused.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race::blocks_store {

// Write access to one car block of CarBlocks, with the write borrow it holds.
class CarBlockWrite {
  public:
    CarBlockWrite(WriteGuard<blocks::CarBlocks> guard, std::uint32_t car)
        : guard_(std::move(guard)), car_(car) {}
    std::uint32_t car() const { return car_; }
    physics::CarRef record() { return physics::CarRef(guard_->data() + car_ * blocks::car_size); }

  private:
    WriteGuard<blocks::CarBlocks> guard_;
    std::uint32_t car_;
};

// The car block named by word 832 + n, write-borrowed (copy before write); "the network
// player's car" for n above 7 or a zero word.
Result<CarBlockWrite> network_player_car(std::uint32_t player, Session& session);

// Makes car 0 the current car (word 1112 = 0) under the store's write borrow, then keeps the
// current car's block by race::keep_current_car; "car 0 without its block" when word 832 is 0.
Status car0_block(Session& session);

// Whether the handle names a car block, when a CarBlocks cell is given (read-borrowed, built on
// first use): 0 gives false, and so does a missing cell; a nonzero word that is no car handle is
// refused ("race::blocks_store::block_of": "a car block's handle that names none").
bool is_car_handle(Cell<blocks::CarBlocks>* cell, std::uint32_t handle);

// A read borrow of CarParts; "a car record without its block" without a cell.
Result<ReadGuard<blocks::CarParts>> car_record_block(Cell<blocks::CarParts>* cell);

// The 64 bytes of the ring object (bytes 384..447) of the handle's car-parts record; "a ring
// entry without its object" without a cell or for a zero handle.
inline constexpr std::size_t ring_object = 384;
inline constexpr std::size_t ring_object_size = 64;
Result<Image<ring_object_size>> ring_entry_object(std::uint32_t handle, Cell<blocks::CarParts>* cell);

// A copy of the car block named by the place, found in the car blocks at base ("a car's block"
// for an empty place).
Result<Image<blocks::car_size>> car_block_copy(const StorePlace& store, std::uint32_t place,
                                               const std::uint8_t* car_blocks);

// Bit 6 of byte 944 of the handle's car block; "a view's block" for a zero handle.
Result<bool> view_car_flag(Cell<blocks::CarBlocks>& cell, std::uint32_t handle);

// Whether the handle's car blinks in its lit half; "a view's block" for a zero handle.
inline constexpr std::size_t blink_counter = 1620;
inline constexpr std::size_t blink_period = 1624;
inline constexpr std::size_t notice_valid = 3388;
inline constexpr std::size_t blink_stopped = 3391;
inline constexpr std::size_t view_flags = 944;
Result<bool> car_blink_on(Cell<blocks::CarBlocks>& cell, std::uint32_t handle);
bool blink_on(physics::CarCRef car);

}  // namespace zelk::race::blocks_store

namespace zelk::race {
// Copies the current car's block (the car of word 1112, handle checked) into the race's
// current-car record; "the current car's block is null" when its place is empty.
Status keep_current_car(Session& session);
}  // namespace zelk::race

namespace zelk::race::car_parts_store {
using PartsImage = ImageCRef<blocks::car_parts_size>;
// The 480-byte car-parts record of the car (below 8), from the store or a worker's copy.
Image<blocks::car_parts_size> parts_of(const BlockPlace<blocks::CarParts>& parts, std::uint32_t car);
inline constexpr std::size_t parts_word = 456;
}  // namespace zelk::race::car_parts_store

namespace zelk::session {
// The car-parts word (byte 456 of the car's parts record) of the car whose block the pointer
// place names, by block_of's rules; block_of's refusal comes back as it is.
Result<std::uint32_t> car_parts_word(const race::blocks_store::StorePlace& store,
                                     const BlockPlace<blocks::CarParts>& parts, std::uint32_t place);
}  // namespace zelk::session
