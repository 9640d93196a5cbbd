/*
 * Turns a store place, a player number or the view's current car into a car number, then returns a
 * read or write borrow of that car's block. Place lookups give the store's borrow back before the
 * car blocks are borrowed, so the two are not held together. The Result forms report an empty
 * place as an error for the caller to handle.
 */
#include "zelk/base/memory/car_borrows.hpp"

#include <string>

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

// The caller's error text is used for no_car alone. Any other word that names no block is reported
// and refused, and report_refused must not return, since no value follows it.
Result<std::uint32_t> car_at(std::uint32_t word, std::string_view error) {
    if (word == race::blocks_store::no_car) return Error::bad_input(std::string(error));
    if (auto car = race::blocks_store::handle_car(word)) return *car;
    host_hooks::report("trap: " + hex(word) + " is no car block's place");
    host_hooks::report_refused("physics::Car::at", race::blocks_store::no_car_at_place);
}

}  // namespace zelk::physics

namespace zelk::race::blocks_store {

namespace {

// The place's word, read under the store's read borrow (built on first use) and given back.
std::uint32_t read_place(Session& session, std::uint32_t place) {
    auto store = blocks_store_ref(session);
    // A place that has no word is treated like one that holds no_car.
    return place_word(store.image(), place).value_or(no_car);
}

Result<std::uint32_t> car_of_place(Session& session, std::uint32_t place) {
    auto store = blocks_store_ref(session);
    return block_of(store.image(), place);
}

// An empty place gives the caller's error in both ranges. The ranges differ for a word that names
// no car: below strict_places it goes through car_of_place, above it through car_at, which reports
// a trap.
Result<std::uint32_t> car_of_place_or(Session& session, std::uint32_t place, std::string_view error) {
    std::uint32_t word = read_place(session, place);
    if (place < strict_places) {
        if (word == no_car) return Error::bad_input(std::string(error));
        if (auto car = handle_car(word)) return *car;
        return car_of_place(session, place);  // refuses the word
    }
    return physics::car_at(word, error);
}

// The number is checked before the borrow, so a bad one panics without the blocks having been
// touched.
CarBlockRead read_car(Session& session, std::uint32_t car) {
    if (car >= blocks::car_count) panic("a car block past the eight");
    return CarBlockRead(car_blocks_ref(session), car);
}

CarBlockWrite write_car(Session& session, std::uint32_t car) {
    if (car >= blocks::car_count) panic("a car block past the eight");
    return CarBlockWrite(session::car_blocks_mut(session), car);
}

// Falls back to car 0 when the current car is not wanted or when the view holds a number of
// car_count or more.
std::uint32_t current_car(Session& session, bool use_current) {
    if (!use_current) return 0;
    std::uint32_t car = session.race.view.read()->u32(view_cell::current_car);
    return car < blocks::car_count ? car : 0;
}

}  // namespace

Result<CarBlockRead> block_ref(Session& session, std::uint32_t place) {
    return read_car(session, ZELK_TRY(car_of_place(session, place)));
}

Result<CarBlockWrite> block_mut(Session& session, std::uint32_t place) {
    return write_car(session, ZELK_TRY(car_of_place(session, place)));
}

// Has no Result to carry an error, so an empty place cannot be handed back to the caller as it is
// by block_ref.
CarBlockRead block(Session& session, std::uint32_t place) {
    return read_car(session, place_car_number(session, place));
}

Result<CarBlockRead> block_ref_or(Session& session, std::uint32_t place, std::string_view error) {
    return read_car(session, ZELK_TRY(car_of_place_or(session, place, error)));
}

Result<CarBlockWrite> block_mut_or(Session& session, std::uint32_t place, std::string_view error) {
    return write_car(session, ZELK_TRY(car_of_place_or(session, place, error)));
}

CarBlockRead current_block(Session& session, bool use_current) {
    return read_car(session, current_car(session, use_current));
}

CarBlockWrite current_block_mut(Session& session, bool use_current) {
    return write_car(session, current_car(session, use_current));
}

// Players 0 and 1 are looked up through the handles in the view, while players 2 and 3 are car
// numbers themselves. A player above 3 or an empty view handle gives nullopt.
std::optional<CarBlockRead> player_block(Session& session, std::uint32_t player) {
    if (player > 3) return std::nullopt;
    std::uint32_t car = player;
    if (player < 2) {
        // The lambda limits the view's read borrow to this lookup, so it has ended before the car
        // block is borrowed.
        std::uint32_t word = [&] {
            auto view = session.race.view.read();
            return view->u32(player == 0 ? view_cell::view1_car : view_cell::view2_car);
        }();
        if (word == no_car) return std::nullopt;
        car = checked_handle_car(word);
    }
    return read_car(session, car);
}

// Matches by address and not by contents, so car must refer into this same cars image. A copy of a
// record is refused even if its bytes are equal.
std::uint32_t handle_of_car(ImageCRef<blocks::CarBlocks::size> cars, physics::CarCRef car) {
    for (std::uint32_t n = 0; n < blocks::car_count; ++n)
        if (cars.data() + n * blocks::car_size == car.data()) return car_handle(n);
    host_hooks::report_refused("race::blocks_store::handle_of_car", "a car that is none of the blocks");
}

}  // namespace zelk::race::blocks_store
