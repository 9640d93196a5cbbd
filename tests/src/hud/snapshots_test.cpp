/*
 * Checks the per-car snapshots that stand between taking and ending, and the optional comparison
 * made when they end. Each test writes raw fields of the cars in a synthetic frame, takes the
 * snapshots, then reads them back or ends them and looks at the captured log lines.
 */
#include "zelk/base/memory/car_snapshots.hpp"

#include <gtest/gtest.h>

#include "zelk/test/program_lines.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race::frame_view {
namespace {

constexpr std::size_t gear = 364, position = 216, option_bits_at = 440, view_covered_at = 3391;

TEST(CarSnapshots, ReadOnlyBetweenTakingAndEnding) {
    test::RaceFrame frame;
    EXPECT_EQ(frame.session->frame.snapshots.read()->u8(502), 2);
    EXPECT_EQ(car_snapshot(*frame.session, 0).error().text, snapshot_absent);

    frame.set_car<std::uint32_t>(2, option_bits_at, 0x48);
    frame.set_car<std::int32_t>(2, position + 8, -5);
    take_car_snapshots(*frame.session);
    const auto taken = car_snapshot(*frame.session, 2);
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken->u32(snapshot_at::option_bits), 0x48u);
    EXPECT_EQ(taken->i32(snapshot_at::position + 8), -5);
    // Cars are numbered 0 to 7, so 8 is refused even while the table is present, with a different
    // error from an absent one.
    EXPECT_EQ(car_snapshot(*frame.session, 8).error().text, car_past_blocks);

    end_car_snapshots(*frame.session, false);
    EXPECT_EQ(car_snapshot(*frame.session, 2).error().text, snapshot_absent);
}

TEST(CarSnapshots, ACoveredFirstCarKeepsTheTablePresent) {
    test::RaceFrame frame;
    // Car 0's covered flag must not be mistaken for the mark of an absent table, so a value of 1
    // there still leaves the snapshots readable.
    frame.set_car<std::uint8_t>(0, view_covered_at, 1);
    take_car_snapshots(*frame.session);
    const auto first = car_snapshot(*frame.session, 0);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->u8(snapshot_at::view_covered), 1);
}

TEST(CarSnapshots, TheCheckNamesTheFieldsADrawingChangedInTheirOrder) {
    test::RaceFrame frame;
    test::ProgramLines lines;
    take_car_snapshots(*frame.session);
    end_car_snapshots(*frame.session, true);
    EXPECT_TRUE(lines.lines().empty()) << "an unchanged drawing logs nothing";

    take_car_snapshots(*frame.session);
    // Position is changed before gear, yet the line names gear first: the order is that of the
    // compared fields, not of the writes.
    frame.set_car<std::int32_t>(3, position + 4, 9);
    frame.set_car<std::int32_t>(3, gear, 2);
    end_car_snapshots(*frame.session, true);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.last(), "frame_view: the drawing changed car 3's gear, position");

    // The table has already ended, so this change has nothing to be compared with.
    frame.set_car<std::int32_t>(3, gear, 4);
    end_car_snapshots(*frame.session, true);
    EXPECT_EQ(lines.lines().size(), 1u) << "ending an absent table checks nothing";

    take_car_snapshots(*frame.session);
    frame.set_car<std::int32_t>(1, gear, 1);
    end_car_snapshots(*frame.session, false);
    EXPECT_EQ(lines.lines().size(), 1u) << "with the check off nothing is compared";
}

}  // namespace
}  // namespace zelk::race::frame_view
