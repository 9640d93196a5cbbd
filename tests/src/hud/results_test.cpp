/*
 * Checks how what each view slot drew goes back into the shared race session. The first test runs
 * the word-by-word camera merge on plain arrays; the second fills two slots of a synthetic frame,
 * keeps them in slot order, then reads the session and the viewed car.
 */
#include "hud/views/view_results.hpp"

#include <gtest/gtest.h>

#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

TEST(ViewResults, TheCameraMergeKeepsOnlyWhatADrawingChanged) {
    std::array<std::uint32_t, 28> live{}, base{}, first{}, second{};
    for (std::uint32_t w = 0; w < 28; ++w) live[w] = base[w] = first[w] = second[w] = w;
    live[9] = 90;  // changed by another view in between
    first[2] = 20, first[5] = 50;
    second[5] = 55, second[6] = 66;
    // The drawn record here is the base itself, so no word counts as changed and the 90 must
    // survive, although the base still holds 9 there.
    merge_camera_record(live.data(), base.data(), base.data());
    EXPECT_EQ(live[9], 90u) << "an unchanged drawing leaves the live record";
    merge_camera_record(live.data(), first.data(), base.data());
    merge_camera_record(live.data(), second.data(), base.data());
    EXPECT_EQ(live[2], 20u);
    EXPECT_EQ(live[5], 55u) << "the slot kept last wins a word both changed";
    EXPECT_EQ(live[6], 66u);
    EXPECT_EQ(live[9], 90u);
}

TEST(ViewResults, KeptSlotsMergeTheirCamerasAndStoreMatricesInReverse) {
    test::RaceFrame frame{2, 2};
    FrameContext& context = frame.context;
    for (std::uint32_t slot : {0u, 1u}) {
        prepare_slot_cameras(*frame.session, frame.owner->slots[slot]);
        // Each slot changes a different word, at byte 4 for slot 0 and byte 8 for slot 1, so both
        // changes must outlive the two merges.
        frame.owner->slots[slot].plain.write<PlainCell::Camera>()->set_u32(4 * (slot + 1), 100 + slot);
    }
    {
        auto matrices = frame.owner->slots[0].matrices.write();
        // Matrix m is filled with m + 1, so record 0 must end up with 4 and record 3 with 1.
        for (std::uint32_t m = 0; m < 4; ++m) (*matrices)[m].fill(m + 1);
        auto results = frame.owner->slots[0].results.write();
        results->matrices_valid = 1;
        results->car_present = 1;
        results->car = 1;
        results->place = -4;
    }
    frame.owner->slots[1].matrices.write()->at(0).fill(9);  // not valid: never copied
    ASSERT_TRUE(keep_view_results(*frame.session, context, 0, false).ok());
    ASSERT_TRUE(keep_view_results(*frame.session, context, 1, false).ok());

    auto view = session::read(frame.session->view_block);
    EXPECT_EQ(view->u32(4), 100u);
    EXPECT_EQ(view->u32(8), 101u);
    auto cell = frame.session->frame.view_matrices.read();
    for (std::uint32_t m = 0; m < 4; ++m)
        EXPECT_EQ(cell->u32(m * view_matrices::matrix_size), 4 - m) << "matrix " << m + 1 << " lands in record " << 4 - m;
    // The place goes to the car the results name, car 1, with its sign kept.
    EXPECT_EQ(frame.car_word<std::int32_t>(1, 3320), -4);
}

}  // namespace
}  // namespace zelk::race
