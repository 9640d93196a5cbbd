// Building the Session and the named block operations over its cells.
#include "zelk/base/memory/session.hpp"

#include <atomic>

namespace zelk {

// fetch_add returns the value before the addition, so the + 1 makes the first serial 1 and leaves
// 0 unused. Relaxed order is enough because the atomic step alone keeps concurrent callers'
// serials distinct.
std::uint64_t next_session_serial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace zelk

namespace zelk::session {

namespace {

CarRecords initial_car_records() {
    CarRecords records;
    // Records lie end to end, so car index 2 has its flag at 2 * car_record_size +
    // car_record_view_flag; the other bytes keep their default-constructed value.
    for (std::size_t car = 0; car < blocks::car_count; ++car)
        records.set_u8(car * car_record_size + car_record_view_flag, 1);
    return records;
}

}  // namespace

// Fills the new Session before handing it out. Each write() result is a temporary that ends with
// its own statement, so none is held when the Session is returned.
std::unique_ptr<Session> build_session() {
    auto made = std::make_unique<Session>();
    initial_data::fill_initial_tables(made->tables);
    *made->car_records.write() = initial_car_records();
    *made->scene_lights.write() = sections::initial_scene_lights();
    *made->race.setup.write() = race::starting_setup_record();
    *made->race.state.write() = race::starting_state_record();
    return made;
}

WriteGuard<blocks::CarBlocks> car_blocks_mut(Session& session) {
    return write(session.car_blocks);
}
ReadGuard<blocks::PhysicsRecord> physics_record_ref(Session& session) {
    return read(session.physics_record);
}
WriteGuard<blocks::PhysicsRecord> physics_record_mut(Session& session) {
    return write(session.physics_record);
}
BlockSlot view_block_slot(Session& session) {
    return take_slot(session.view_block);
}

// Copies five consecutive floats, at 0, 4, 8, 12 and 16 bytes from physics_dev_words, so the
// result outlives the read guard.
std::array<float, 5> words_2236(Session& session) {
    auto record = physics_record_ref(session);
    std::array<float, 5> values{};
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = record->f32(blocks::physics_dev_words + 4 * k);
    return values;
}

}  // namespace zelk::session

namespace zelk::race::blocks_store {

ReadGuard<blocks::CarBlocks> car_blocks_ref(Session& session) {
    return session::read(session.car_blocks);
}
ReadGuard<blocks::BlocksStore> blocks_store_ref(Session& session) {
    return session::read(session.blocks_store);
}
WriteGuard<blocks::BlocksStore> borrow_blocks_store_mut(Session& session) {
    return session::write(session.blocks_store);
}
ImageRef<blocks::BlocksStore::size> blocks_store_mut(session::BlockSlot& slot) {
    // The size is checked first because the ImageRef type fixes it at compile time; a mismatch
    // goes to image_fault with the expected and actual sizes.
    if (slot.slot()->size() != blocks::BlocksStore::size)
        image_fault(blocks::BlocksStore::size, 0, slot.slot()->size());
    return ImageRef<blocks::BlocksStore::size>(session::make_unique(slot.slot()));
}

}  // namespace zelk::race::blocks_store

namespace zelk::race::car_parts_store {

WriteGuard<blocks::CarParts> parts_mut(Session& session) {
    return session::write(session.car_parts);
}

}  // namespace zelk::race::car_parts_store
