// Borrowing one car block through a pointer place of the BlocksStore: the store is read under
// its own borrow and given back before CarBlocks is borrowed, so the two cells are never held
// together. A borrowed car block keeps the CarBlocks guard until it is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk {
struct Session;
}

namespace zelk::physics {

// The car number of a word: 0 gives the caller's error unchanged, a car-block handle its number;
// any other word reports "trap: {word} is no car block's place" and is refused ("physics::Car::at":
// "a car block at no car's place").
Result<std::uint32_t> car_at(std::uint32_t word, std::string_view error);

}  // namespace zelk::physics

namespace zelk::race::blocks_store {

// A shared borrow of one car block.
class CarBlockRead {
  public:
    CarBlockRead(ReadGuard<blocks::CarBlocks> guard, std::uint32_t car) : guard_(std::move(guard)), car_(car) {}
    std::uint32_t car() const { return car_; }
    physics::CarCRef record() const { return physics::CarCRef(guard_->data() + car_ * blocks::car_size); }

  private:
    ReadGuard<blocks::CarBlocks> guard_;
    std::uint32_t car_;
};

// By block_of's rules: the place's car borrowed, or block_of's error.
Result<CarBlockRead> block_ref(Session& session, std::uint32_t place);
Result<CarBlockWrite> block_mut(Session& session, std::uint32_t place);
// Any failure to name a car reports the trap line and is refused ("physics::Car::at").
CarBlockRead block(Session& session, std::uint32_t place);

// With the caller's error for an empty place: at places 0..7 a zero word gives the error with no
// report line and any other word goes through block_of; at places 8..403 the word (0 for place
// 17) goes through physics::car_at.
Result<CarBlockRead> block_ref_or(Session& session, std::uint32_t place, std::string_view error);
Result<CarBlockWrite> block_mut_or(Session& session, std::uint32_t place, std::string_view error);

// The current car's block: g_currentCar of the race view cell when `use_current` is set and it is
// below 8, car 0 otherwise.
CarBlockRead current_block(Session& session, bool use_current);
CarBlockWrite current_block_mut(Session& session, bool use_current);

// The car block of player 0..3: players 0 and 1 follow the view cell's cars of views 1 and 2 (a
// zero word gives none; a word that is no handle is refused), players 2 and 3 are cars 2 and 3,
// a player above 3 has none.
std::optional<CarBlockRead> player_block(Session& session, std::uint32_t player);

// The handle of a car record found among the eight blocks of `cars` by its position; a record
// that is none of them is refused ("a car that is none of the blocks").
std::uint32_t handle_of_car(ImageCRef<blocks::CarBlocks::size> cars, physics::CarCRef car);

}  // namespace zelk::race::blocks_store
