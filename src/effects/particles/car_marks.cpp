/*
 * Gives the car pass and its emitters access to a car's data: matrix and vector by handle from the
 * car parts store, contacts and float triples by byte offset from the marks settings. Contacts are
 * worked on as copies, so a change counts only once put_contact has written it back.
 */
#include "effects/particles/car_marks.hpp"

#include <fmt/format.h>

#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace bs = race::blocks_store;

// Turns a handle into the byte offset of its car's parts record; zero is refused before the handle
// is decoded.
Result<std::size_t> parts_record_at(std::uint32_t handle) {
    if (handle == 0) return Error::bad_input(std::string(car_record_without_block));
    return std::size_t{race::blocks_store::checked_handle_car(handle)} * zelk::blocks::car_parts_size;
}

}  // namespace

Result<x87::Matrix4> car_matrix(Session& session, std::uint32_t handle) {
    const auto object = ZELK_TRY(bs::ring_entry_object(handle, &session.car_parts));
    x87::Matrix4 m;
    // Element k comes from byte 4k, so m[5] is read at byte 20. The result is a copy that later
    // writes to the store do not change.
    for (std::size_t k = 0; k < 16; ++k) m.m[k] = object.f32(4 * k);
    return m;
}

Result<x87::Matrix4> car_block_matrix(Session& session, std::uint32_t handle) {
    if (handle == 0) return Error::bad_input(std::string(car_record_without_block));
    return car_matrix(session, handle);
}

Result<std::array<float, 3>> car_vector(Session& session, std::uint32_t handle) {
    // The store is looked up before the handle is checked, so with both missing the store's error
    // is the one returned.
    const auto parts = ZELK_TRY(bs::car_record_block(&session.car_parts));
    const std::size_t at = ZELK_TRY(parts_record_at(handle));
    return std::array<float, 3>{parts->f32(at), parts->f32(at + 4), parts->f32(at + 8)};
}

bool names_car_block(Session& session, std::uint32_t handle) {
    return bs::is_car_handle(&session.car_blocks, handle);
}

std::size_t bounded(std::size_t i, std::size_t len) {
    // An index equal to len is already out: with len 8, 7 passes and 8 ends the program.
    if (i >= len) panic(fmt::format("index out of bounds: the len is {} but the index is {}", len, i));
    return i;
}

WheelContact contact_of(CarMarksC car, std::size_t k) {
    WheelContact contact;
    contact.put_bytes(0, car.bytes(marks_settings::contacts[k], marks_settings::contact_size));
    return contact;
}

void put_contact(CarMarks car, std::size_t k, const WheelContact& contact) {
    // Overwrites the whole contact, so anything written to it in the record since contact_of is
    // lost.
    car.put_bytes(marks_settings::contacts[k], contact.bytes(0, marks_settings::contact_size));
}

std::array<float, 3> triple(CarMarksC car, std::size_t at) {
    return {car.f32(at), car.f32(at + 4), car.f32(at + 8)};
}

void put_triple(CarMarks car, std::size_t at, const std::array<float, 3>& v) {
    for (std::size_t k = 0; k < 3; ++k) car.set_f32(at + 4 * k, v[k]);
}

}  // namespace zelk::effects
