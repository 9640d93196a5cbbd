// The checked conversions from a pointer place of the BlocksStore to a car number, and from
// there to a car block. Every read of one of the game's car pointers goes through them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk {
struct Session;
}

namespace zelk::physics {

using CarRef = ImageRef<blocks::car_size>;
using CarCRef = ImageCRef<blocks::car_size>;

struct Car {
    // Copies one Car record; the copy equals the source byte for byte.
    static void clone(CarRef destination, CarCRef source);
};

}  // namespace zelk::physics

namespace zelk::race::blocks_store {

inline constexpr std::string_view no_car_at_place = "a car block at no car's place";
inline constexpr std::string_view handle_names_none = "a car block's handle that names none";
inline constexpr std::string_view place_past_variables = "a car block's number past the work's variables";

// The word a place names, or none for place 17. A place above 403 is refused ("a car block's
// pointer": "a car block's number past the work's variables").
std::optional<std::uint32_t> place_word(StoreImage store, std::uint32_t place);

// The car number of a handle 0xCB000000 + n, or none for any other word.
std::optional<std::uint32_t> handle_car(std::uint32_t handle);

// The car of a nonzero handle that must be a car handle: anything else is refused
// ("race::blocks_store::block_of": "a car block's handle that names none").
std::uint32_t checked_handle_car(std::uint32_t handle);

// The car number 0..7 named by the place. A nonzero word that is no car handle at places 0..7 is
// refused; at the other places (and for an empty word anywhere) the line
// "trap: {word} is no car block's place" is reported and the error
// "a car block at no car's place" given.
Result<std::uint32_t> block_of(StoreImage store, std::uint32_t place);

// As block_of, but a place naming no car (a zero word included) reports the trap line and is
// refused.
std::uint32_t car_number(StoreImage store, std::uint32_t place);

// Car block n of the car blocks at base (base + n * 3,396) for the car the place names. A zero
// word gives the caller's error text; places 0..7 go through block_of; elsewhere a word that is
// no car handle reports the trap line and is refused ("physics::Car::at").
Result<physics::CarCRef> block_in_copy(StoreImage store, const std::uint8_t* car_blocks, std::uint32_t place,
                                       std::string_view error);

// Whether the place holds a car: places 0..7 a car handle, places 8..403 any nonzero word, place
// 17 never.
bool car_block_place(const StorePlace& store, std::uint32_t place);

// The car number named by the place; "no car block's place for a snapshot" when it holds none.
Result<std::uint32_t> snapshot_place(const StorePlace& store, std::uint32_t place);

// The car c of view mark n (0..7): "a car record past the eight" above 7, "a car record off the
// view marks' records" when its word is no mark of a car 0..7.
Result<std::uint32_t> view_mark_car(const StorePlace& store, std::uint32_t mark);
Result<std::array<std::uint32_t, 8>> view_mark_cars(const StorePlace& store);

// The car number of the place by car_number, under a read borrow of the live store.
std::uint32_t place_car_number(Session& session, std::uint32_t place);

}  // namespace zelk::race::blocks_store
