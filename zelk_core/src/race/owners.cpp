/*
 * Reads and writes single pieces of session state for callers, hiding which record and offset hold
 * them. Most calls take a handle, move one value and let go; the car view record instead hands its
 * write handle on to the caller. Race settings are kept as a tag and a value word, and their
 * getter and setter have to agree on that coding.
 */
#include "zelk/core/race/owners.hpp"

#include "zelk/base/memory/car_places.hpp"

namespace zelk::race {

static_assert(error_list::size == error_list_size);

std::uint32_t owner_shared::tyre_change_time(Session& session) {
    return tyre_change::read(session)->u32(race::tyre_change::time);
}

void owner_shared::set_tyre_change_time(Session& session, std::uint32_t value) {
    tyre_change::write(session)->set_u32(race::tyre_change::time, value);
}

std::uint64_t owner_replay::time_code_key(Session& session) {
    return session.race.time_code_key.read();
}

// Replaces the lower 32 bits and keeps the upper 32. The lock spans both the read and the write,
// so no other holder can change the key in between.
void owner_replay::set_time_code_key_low(Session& session, std::uint32_t low) {
    auto key = session.race.time_code_key.lock();
    *key = (*key & 0xFFFFFFFF'00000000ull) | low;
}

void owner_course::set_car_lights(Session& session) {
    // The light table is copied aside so that the course handle is released before the car models
    // are taken for writing.
    Image<course_cell::light_table_size> lights;
    {
        auto record = course::read(session);
        lights.put_bytes(0, record->bytes(course_cell::light_table, course_cell::light_table_size));
    }
    auto models = session::write(session.car_models);
    for (std::size_t m = 0; m < blocks::car_model_count; ++m) {
        // Record m goes to model m, one row past the start of that model's block.
        models->put_bytes(m * blocks::car_model_size + blocks::car_model_row_size,
                          lights.bytes(m * course_cell::light_record_size, course_cell::light_record_size));
    }
}

// A mark that names no car comes back as the error. Otherwise the write handle moves into the
// result, so the car records stay held for as long as the caller keeps it.
Result<owner_views::CarViewRecord> owner_views::car_view_record(Session& session, std::uint32_t mark) {
    std::uint32_t car = ZELK_TRY(blocks_store::view_mark_car(blocks_store::StorePlace::live(session.blocks_store), mark));
    auto cell = session.car_records.write();
    if (car >= blocks::car_count) panic("a car's view record past the eight");
    return CarViewRecord(std::move(cell), car);
}

// Tags 0 and 1 are themselves the setting; with another tag the value word holds it.
std::uint32_t state_store::race_settings(Session& session) {
    auto record = cell::read(session);
    switch (record->u32(state_cell::race_settings_tag)) {
        case 0:
            return 0;
        case 1:
            return 1;
        default:
            return record->u32(state_cell::race_settings_value);
    }
}

void state_store::set_race_settings(Session& session, std::uint32_t value) {
    auto record = cell::write(session);
    // A setting of 5 is stored as tag 2 and value 5, a setting of 1 as tag 1 and value 0.
    record->set_u32(state_cell::race_settings_tag, value < 2 ? value : 2);
    record->set_u32(state_cell::race_settings_value, value < 2 ? 0 : value);
}

std::uint32_t state_store::simulation_unlock(Session& session) {
    return cell::read(session)->u32(state_cell::simulation_unlock);
}

std::uint32_t state_store::single_rally_launch(Session& session) {
    return cell::read(session)->u32(state_cell::single_rally_launch);
}

void state_store::set_single_rally_launch(Session& session, std::uint32_t value) {
    cell::write(session)->set_u32(state_cell::single_rally_launch, value);
}

error_list_store::ErrorEntry error_list_store::entry(Session& session, std::uint32_t n) {
    // 64-bit, so no n wraps past the check.
    std::uint64_t end = std::uint64_t{n} * error_list::record_size + error_list::record_size;
    if (end > error_list::size) panic("an error record past the 256");
    auto list = session.error_list.read();
    std::size_t at = std::size_t{n} * error_list::record_size;
    return {list->u32(at), list->f32(at + 4), list->load<double>(at + 8), list->u32(at + 16),
            list->u32(at + 28) != 0};
}

std::uint32_t resolve_option(std::uint8_t option, Session& session) {
    // Option 4 defers to the race view's own word, which is returned as it stands, without the
    // masking below.
    if (option == 4) return owner_shared::race_view::read(session)->u32(view_cell::race_option);
    // With two views or fewer only the low bit counts, so option 2 becomes 0 and option 3 becomes
    // 1.
    return session.race.more_than_two_views ? option : option & 1u;
}

}  // namespace zelk::race
