// Pointer places of the BlocksStore and the checked conversions to car numbers and car blocks.
// Readers take the place's word under their borrow and judge it after letting the borrow go, so
// a refusal never leaves the store borrowed.
#include "zelk/base/memory/car_places.hpp"

#include <cstring>
#include <string>

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

// The whole block goes in one memcpy, so the two references must not point at overlapping blocks.
void Car::clone(CarRef destination, CarCRef source) {
    std::memcpy(destination.data(), source.data(), blocks::car_size);
}

}  // namespace zelk::physics

namespace zelk::race::blocks_store {

namespace {

void report_trap(std::uint32_t word) {
    host_hooks::report("trap: " + hex(word) + " is no car block's place");
}

// Place 17 has no case of its own: it would reach the last line, where 17 - 20 wraps to a huge
// number, so place_word has to return before calling this for the empty place.
std::size_t place_word_number(std::uint32_t place) {
    if (place < 16) return car_places_word + place;
    if (place == 16) return current_car_word;
    if (place == 18) return 1113;
    if (place == 19) return 1114;
    return level_rows_word + (place - 20);
}

void check_place(std::uint32_t place) {
    if (place > last_place) host_hooks::report_refused("a car block's pointer", place_past_variables);
}

// The place's word (0 for the always empty place 17), read from the store once.
std::uint32_t word_of(const StorePlace& store, std::uint32_t place) {
    check_place(place);
    return store.with([&](StoreImage image) { return place_word(image, place).value_or(0); });
}

Error no_car_error() {
    return Error::bad_input(std::string(no_car_at_place));
}

// The judgement of block_of on a place's word.
Result<std::uint32_t> judge(std::uint32_t place, std::uint32_t word) {
    if (auto car = handle_car(word)) return *car;
    // handle_car has already failed here, so at a strict place this call ends in
    // checked_handle_car's refusal. What goes on to the trap report is no_car at a strict place,
    // or a word that names no car at the others.
    if (place < strict_places && word != no_car) checked_handle_car(word);
    report_trap(word);
    return no_car_error();
}

}  // namespace

std::optional<std::uint32_t> place_word(StoreImage store, std::uint32_t place) {
    check_place(place);
    if (place == empty_place) return std::nullopt;
    return store.u32(word_at(place_word_number(place)));
}

std::optional<std::uint32_t> handle_car(std::uint32_t handle) {
    // A handle below the base wraps to a huge number, so one comparison turns away both sides:
    // base + 3 gives car 3, base - 1 gives 0xFFFFFFFF and no car.
    std::uint32_t car = handle - car_handle_base;
    if (car < blocks::car_count) return car;
    return std::nullopt;
}

// Nothing is returned after the refusal, so this relies on report_refused not coming back.
std::uint32_t checked_handle_car(std::uint32_t handle) {
    if (auto car = handle_car(handle)) return *car;
    host_hooks::report_refused("race::blocks_store::block_of", handle_names_none);
}

Result<std::uint32_t> block_of(StoreImage store, std::uint32_t place) {
    return judge(place, place_word(store, place).value_or(0));
}

std::uint32_t car_number(StoreImage store, std::uint32_t place) {
    auto car = block_of(store, place);
    if (!car) host_hooks::report_refused("race::blocks_store::car_number", no_car_at_place);
    return *car;
}

Result<physics::CarCRef> block_in_copy(StoreImage store, const std::uint8_t* car_blocks, std::uint32_t place,
                                       std::string_view error) {
    std::uint32_t word = place_word(store, place).value_or(0);
    // no_car answers with the caller's own text; it has to be caught before judge, which would
    // report it as a trap.
    if (word == no_car) return Error::bad_input(std::string(error));
    std::uint32_t car = 0;
    if (place < strict_places) {
        car = ZELK_TRY(judge(place, word));
    } else if (auto named = handle_car(word)) {
        car = *named;
    } else {
        report_trap(word);
        // Outside the strict places a bad word ends in a refusal here, where block_of would return
        // an error.
        host_hooks::report_refused("physics::Car::at", no_car_at_place);
    }
    // The result points into car_blocks, which must hold all the cars' blocks and outlive it.
    return physics::CarCRef(car_blocks + car * blocks::car_size);
}

bool car_block_place(const StorePlace& store, std::uint32_t place) {
    std::uint32_t word = word_of(store, place);
    // A strict place holding neither no_car nor a car's handle is refused, not answered with
    // false. At the other places a word that differs from no_car counts as true, whether or not it
    // names a car.
    if (place < strict_places) return word != no_car && checked_handle_car(word) < blocks::car_count;
    return word != no_car;
}

Result<std::uint32_t> snapshot_place(const StorePlace& store, std::uint32_t place) {
    // Unlike block_of, this reports no trap and does not refuse a strict place's bad word; the
    // caller just gets the error.
    if (auto car = handle_car(word_of(store, place))) return *car;
    return Error::bad_input("no car block's place for a snapshot");
}

Result<std::uint32_t> view_mark_car(const StorePlace& store, std::uint32_t mark) {
    if (mark >= blocks::car_count) return Error::bad_input("a car record past the eight");
    std::uint32_t word =
        store.with([&](StoreImage image) { return image.u32(word_at(view_marks_word + mark)); });
    std::uint32_t car = word - view_mark_base;
    if (car >= blocks::car_count) return Error::bad_input("a car record off the view marks' records");
    return car;
}

// Each mark is read under its own borrow, and the first failure drops the whole answer.
Result<std::array<std::uint32_t, 8>> view_mark_cars(const StorePlace& store) {
    std::array<std::uint32_t, 8> cars{};
    for (std::uint32_t mark = 0; mark < cars.size(); ++mark)
        cars[mark] = ZELK_TRY(view_mark_car(store, mark));
    return cars;
}

std::uint32_t place_car_number(Session& session, std::uint32_t place) {
    std::uint32_t word = word_of(StorePlace::live(session.blocks_store), place);
    auto car = judge(place, word);
    if (!car) host_hooks::report_refused("race::blocks_store::car_number", no_car_at_place);
    return *car;
}

}  // namespace zelk::race::blocks_store
