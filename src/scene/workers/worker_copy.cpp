/*
 * Gathers what the pool's drawing slots read into one heap record, reading each session cell in
 * turn through a short borrow.
 */
#include "scene/workers/worker_copy.hpp"

#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::scene::workers {

std::unique_ptr<WorkerCopy> make_worker_copy(Session& session) {
    auto copy = std::make_unique<WorkerCopy>();
    copy->view_cell = *session.race.view.read();
    copy->split_mode = race::owner_shared::split_mode(session);
    copy->more_than_two_views = session.race.more_than_two_views;
    copy->stage_bar = session.frame.hud_state.read()->u32(race::hud_state::stage_bar);
    {
        // The inner scope ends the snapshots borrow before the next cells are read. When the
        // records are absent only their absence byte is carried over, so a reader must test that
        // byte before using the rest of the table.
        auto snapshots = session.frame.snapshots.read();
        const std::uint8_t absence = snapshots->u8(race::snapshot::absence_byte);
        if (absence != race::snapshot::absent) copy->snapshots = *snapshots;
        else copy->snapshots.set_u8(race::snapshot::absence_byte, absence);
    }
    copy->camera.put_bytes(0, session::read(session.view_block)->bytes(0, race::camera_record_size));
    copy->transforms = *session.frame.view_transforms.read();
    copy->store.put_bytes(
        0, race::blocks_store::blocks_store_ref(session)->bytes(0, blocks::BlocksStore::size));
    // Shares the blocks rather than copying them.
    copy->cars = session::share(session.car_blocks);
    return copy;
}

}  // namespace zelk::scene::workers
