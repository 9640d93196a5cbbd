/*
 * Sets up race state in a Session for tests and hashes a car's block so that changes to it show.
 * Each function borrows the cells it needs and reads or writes them by offset.
 */
#include "zelk/test/race_cars.hpp"

#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::test {

void place_race_cars(Session& session, std::uint32_t count) {
    using namespace race::blocks_store;
    {
        auto store = borrow_blocks_store_mut(session);
        // All car_count places are written, so those from count on hold no_car and no earlier car
        // stays.
        for (std::uint32_t car = 0; car < blocks::car_count; ++car)
            store->set_u32(word_at(car_places_word + car), car < count ? car_handle(car) : no_car);
    }
    auto cars = session::car_blocks_mut(session);
    // count must not exceed blocks::car_count, as this loop does not clip it.
    for (std::uint32_t car = 0; car < count; ++car) {
        const std::size_t base = car * blocks::car_size;
        cars->set_u32(base + car_out_state, 2);
        cars->set_u32(base + car_out_state + 4, 0);
        cars->set_u32(base + car_ground_probes, 1);
        cars->set_u8(base + car_driver_kind, 1);
    }
}

void set_race_variables(Session& session, const RaceVariables& v) {
    namespace rs = race::settings_cell;
    {
        auto view = session.race.view.write();
        view->set_u32(race::view_cell::car_count, v.cars);
        view->set_u32(race::view_cell::players, v.players);
    }
    auto settings = session.race.settings.write();
    settings->set_i32(rs::game_mode, v.game_mode);
    settings->set_i32(rs::track, v.track);
    settings->set_u32(rs::rally, v.rally);
    settings->set_u32(rs::stage, v.stage);
    settings->set_u32(rs::numsorted, v.checkpoints);
}

std::uint64_t car_block_hash(Session& session, std::uint32_t car) {
    auto cars = race::blocks_store::car_blocks_ref(session);
    // 64-bit FNV-1a over the whole block: each byte is mixed in before the multiplication, so
    // order counts.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : cars->bytes(car * blocks::car_size, blocks::car_size)) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace zelk::test
