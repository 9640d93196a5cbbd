// The frame's worker copy: the car blocks as the frame left them while the game thread writes on,
// the snapshots copied only when present, and the references dropped.
#include <gtest/gtest.h>

#include "scene/workers/worker_copy.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene::workers {
namespace {

TEST(WorkerCopy, TheCarsStayAsTheFrameLeftThem) {
    auto session = session::build_session();
    session::car_blocks_mut(*session)->set_u32(3 * blocks::car_size + 24, 100);
    auto copy = make_worker_copy(*session);
    session::car_blocks_mut(*session)->set_u32(3 * blocks::car_size + 24, 200);
    EXPECT_EQ(copy->cars.image().u32(3 * blocks::car_size + 24), 100u);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*session)->u32(3 * blocks::car_size + 24), 200u);

    release_shared_pair(copy->cars);
    EXPECT_EQ(copy->cars.block().box(), nullptr);
}

TEST(WorkerCopy, AbsentSnapshotsGiveOnlyTheirAbsenceByte) {
    auto session = session::build_session();
    {
        auto snapshots = session->frame.snapshots.write();
        snapshots->set_u32(0, 0x1234);
        snapshots->set_u8(race::snapshot::absence_byte, 0);
    }
    EXPECT_EQ(make_worker_copy(*session)->snapshots.u32(0), 0x1234u) << "present: copied whole";
    session->frame.snapshots.write()->set_u8(race::snapshot::absence_byte, race::snapshot::absent);
    const auto copy = make_worker_copy(*session);
    EXPECT_EQ(copy->snapshots.u32(0), 0u);
    EXPECT_EQ(copy->snapshots.u8(race::snapshot::absence_byte), race::snapshot::absent);
}

}  // namespace
}  // namespace zelk::scene::workers
