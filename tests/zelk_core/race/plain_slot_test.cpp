/*
 * Checks the slot of cells that drawing works on: its initial bytes, its borrow flags, the refresh
 * of one slot from another, and the menu view's use of it. Each cell is a flag followed by its
 * payload, and typed reads and writes go through the flag, while record() and record_mut() reach
 * the bytes directly. A refresh reads every cell of the live slot and writes the copy's, so both
 * sides must be free of conflicting borrows. The menu view tests add a session, whose view block
 * supplies the angles and place that the slot's matrices are made from.
 */
#include "zelk/core/race/plain_slot.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "zelk/base/math/x87.hpp"
#include "zelk/core/race/axis_rotation.hpp"
#include "zelk/core/scene/menu_view.hpp"

namespace zelk {
namespace {

using race::PlainCell;
using race::PlainSlot;

std::string panic_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const Panic& p) {
        return p.message();
    }
    return "";
}

std::unique_ptr<PlainSlot> new_slot(std::uint8_t option = 0) {
    return std::make_unique<PlainSlot>(option);
}

TEST(PlainSlot, StartsWithItsInitialValues) {
    auto slot = new_slot(3);
    const auto& bytes = slot->record();
    // Gives the byte offset of a four-byte word counted from the start of a cell's payload, past
    // the flag.
    auto at = [](PlainCell cell, std::size_t word) { return race::payload_at(cell) + word * 4; };
    EXPECT_EQ(bytes.i32(at(PlainCell::StateWords, 49)), -1);
    // In blocks of sixteen words, the ones listed for the first three matrices are the diagonal
    // cells that an x, y or z rotation leaves alone: 0 and 15, 5 and 15, 10 and 15. A rotation
    // writes only its own four cells, so these must be in place beforehand. The fourth block has
    // its whole diagonal.
    for (std::size_t w : {0, 15, 21, 31, 42, 47, 48, 53, 58, 63}) EXPECT_EQ(bytes.f32(at(PlainCell::MatrixWords, w)), 1.0f);
    EXPECT_EQ(bytes.f32(at(PlainCell::MatrixWords, 1)), 0.0f);
    EXPECT_EQ(bytes.u32(race::payload_at(PlainCell::ByteTable) + 1028), 256u);
    EXPECT_EQ(bytes.u32(at(PlainCell::PolygonState, 2)), 799u);
    EXPECT_EQ(bytes.u32(at(PlainCell::PolygonState, 3)), 599u);
    EXPECT_EQ(bytes.u32(at(PlainCell::CourseView, 1026)), 0x80000000u);
    for (PlainCell camera : {PlainCell::Camera, PlainCell::SecondCamera}) {
        EXPECT_EQ(bytes.f32(at(camera, 11)), 8.0f);
        EXPECT_EQ(bytes.f32(at(camera, 12)), 64.0f);
        EXPECT_EQ(bytes.f32(at(camera, 13)), 384.0f);
        EXPECT_EQ(bytes.f32(at(camera, 22)), 128.0f);
        EXPECT_EQ(bytes.u32(at(camera, 27)), 1u);
    }
    std::size_t car = race::payload_at(PlainCell::Car);
    EXPECT_EQ(bytes.u32(car), 1u);
    EXPECT_EQ(bytes.u32(car + 8), 2u);
    EXPECT_EQ(bytes.u32(car + 56), 128u);
    EXPECT_EQ(bytes.u32(car + 60), 64u);
    EXPECT_EQ(bytes.i32(car + 524), -1);
    EXPECT_EQ(bytes.u8(car + 3393), 2u);
    EXPECT_EQ(slot->option(), 3u);
    for (std::size_t n = 0; n < race::plain_cell_count; ++n) EXPECT_EQ(slot->flag_value(static_cast<PlainCell>(n)), 0);
}

TEST(PlainSlot, ARefreshCopiesEveryCellAndKeepsTheCopysLists) {
    auto live = new_slot(2);
    auto copy = new_slot();
    // A mark at the first and last word of every cell of the live slot.
    for (std::size_t n = 0; n < race::plain_cell_count; ++n) {
        const auto& place = race::plain_cells[n];
        // The payload starts eight bytes after the flag. The mark carries the cell's number, so
        // bytes copied from the wrong cell do not match.
        live->record_mut().set_u32(place.flag_at + 8, 0xA000 + static_cast<std::uint32_t>(n));
        live->record_mut().set_u8(place.flag_at + 8 + place.payload - 1, 0x5A);
    }
    live->set_depth_count(9);
    live->set_depth_entry(0, {1, 2});
    copy->set_depth_count(3);
    copy->set_depth_entry(0, {7, 8});
    copy->set_sort_count(4);

    // The destination comes first. Swapping the two would overwrite the live slot.
    race::refresh_copy(*copy, *live);
    for (std::size_t n = 0; n < race::plain_cell_count; ++n) {
        const auto& place = race::plain_cells[n];
        auto live_bytes = live->record().bytes(place.flag_at + 8, place.payload);
        auto copy_bytes = copy->record().bytes(place.flag_at + 8, place.payload);
        EXPECT_TRUE(std::equal(live_bytes.begin(), live_bytes.end(), copy_bytes.begin())) << place.name;
    }
    EXPECT_EQ(copy->option(), 2u);
    // The counts and entries lie outside the compared cells. That is how every cell can equal the
    // live slot's while the copy's own lists survive.
    EXPECT_EQ(copy->depth_count(), 3u);
    EXPECT_EQ(copy->sort_count(), 4u);
    EXPECT_EQ(copy->depth_entry(0).key, 7u);
    // An entry the copy adds never reaches the live slot.
    copy->set_depth_entry(1, {5, 5});
    EXPECT_EQ(live->depth_entry(1).key, 0u);
}

TEST(PlainSlot, BorrowsFollowTheFlagRules) {
    auto slot = new_slot();
    {
        auto reader = slot->read<PlainCell::Drawing>();
        EXPECT_EQ(slot->flag_value(PlainCell::Drawing), 1);
        // Readers share a cell and the flag counts them. Writing needs a count of zero, so the
        // setter below stops while either reader lives.
        auto second = slot->read<PlainCell::Drawing>();
        EXPECT_EQ(slot->flag_value(PlainCell::Drawing), 2);
        EXPECT_EQ(panic_of([&] { race::plain_slot::set_draw_word<13>(*slot, 5); }), "already borrowed");
    }
    EXPECT_EQ(slot->flag_value(PlainCell::Drawing), 0);
    race::plain_slot::set_draw_word<13>(*slot, 5);
    auto drawing = slot->read<PlainCell::Drawing>();
    // The template argument is a word index, so 13 lands at byte 52. The words two places to
    // either side must stay zero.
    EXPECT_EQ(drawing->u32(13 * 4), 5u);
    EXPECT_EQ(drawing->u32(11 * 4), 0u);
    EXPECT_EQ(drawing->u32(15 * 4), 0u);

    auto writer = slot->write<PlainCell::Lamps>();
    EXPECT_EQ(panic_of([&] { (void)slot->read<PlainCell::Lamps>(); }), "already mutably borrowed");
    auto copy = new_slot();
    // The source is only read, so the Drawing reader still held above does no harm. It is the
    // writer on Lamps that stops the refresh.
    EXPECT_EQ(panic_of([&] { race::refresh_copy(*copy, *slot); }), "already mutably borrowed");
}

TEST(PlainSlotDeathTest, ARefreshIntoAHeldCellDies) {
    auto live = new_slot();
    auto copy = new_slot();
    // Even a reader is enough here, because the refresh has to write this cell of the copy.
    auto held = copy->read<PlainCell::ViewCell>();
    // A panic on the game thread ends the program through the fatal path; here it aborts.
    auto refresh = [&] {
        try {
            race::refresh_copy(*copy, *live);
        } catch (const Panic& p) {
            // EXPECT_DEATH runs the step in a child process and matches its stderr, so the message
            // must be printed before the abort.
            std::fprintf(stderr, "%s\n", p.message().c_str());
            std::abort();
        }
    };
    EXPECT_DEATH(refresh(), "already borrowed");
}

class MenuView : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<PlainSlot> live = new_slot(4);

    // The view block's guard ends on return. The menu functions borrow the block themselves
    // afterwards.
    void set_view(std::int32_t a0, std::int32_t a1, std::int32_t a2, std::int32_t p0, std::int32_t p1, std::int32_t p2) {
        auto view = session::write(session->view_block);
        std::int32_t angles[] = {a0, a1, a2}, place[] = {p0, p1, p2};
        for (std::size_t w = 0; w < 3; ++w) {
            view->set_i32(scene::view_angles + w * 4, angles[w]);
            view->set_i32(scene::view_place + w * 4, place[w]);
        }
    }
};

TEST_F(MenuView, TheResetClearsTheViewAndSetsItsSizeAndDrawValues) {
    // All six values are nonzero, so the zeros found afterwards are the work of the reset.
    set_view(100, 200, 300, 5, 6, 7);
    scene::reset_menu_view(*session, *live);
    {
        auto view = session::read(session->view_block);
        for (std::size_t w : {0, 1, 2, 14, 15, 16}) EXPECT_EQ(view->u32(w * 4), 0u) << w;
    }
    auto cell = live->read<PlainCell::ViewCell>();
    EXPECT_EQ(cell->u32(scene::view_width_word * 4), 800u);
    EXPECT_EQ(cell->u32(scene::view_height_word * 4), 600u);
    auto draw = live->read<PlainCell::RenderState>();
    const std::uint32_t values[] = {80, 255, 180, 110, 30};
    // draw_values_first and table_b_word are byte offsets, used as they are, while the width and
    // height constants above are word indices and need the factor of four.
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(draw->u32(scene::draw_values_first + k * 4), values[k]);
    EXPECT_EQ(live->read<PlainCell::Drawing>()->u32(scene::table_b_word), 180u);
    x87::Matrix4 identity;
    for (int k = 0; k < 4; ++k) identity.at(k, k) = 1.0f;
    EXPECT_EQ(scene::view_matrix(*live, scene::ViewMatrix::Rotation), identity);
    EXPECT_EQ(scene::view_matrix(*live, scene::ViewMatrix::Translation), identity);

    // The reset writes the view's size into this cell, so a live reader stops it.
    auto held = live->read<PlainCell::ViewCell>();
    EXPECT_EQ(panic_of([&] { scene::reset_menu_view(*session, *live); }), "already borrowed");
}

TEST_F(MenuView, TheMatricesTurnByTheNegatedAnglesAndMoveByTheNegatedPlace) {
    // 16777217 is 2^24 + 1, the smallest positive integer a float cannot hold, so its conversion
    // shows which rounding mode was in force.
    set_view(1000, -2000, 3000, 16777217, -3, 0);
    // The mode stays on while the expected matrices are computed too, so both sides round alike
    // and can be compared exactly. It outlives this test unless it is put back, which happens
    // before the first check.
    x87::load_control_word(x87::initial_control_word | 0x0400);  // round down
    scene::set_menu_view_matrices(*session, *live);
    x87::Matrix4 turned, rotation, scratch;
    race::AxisRotations turns;
    // The first view angle turns about y, the second about x and the third about z, each negated:
    // 1000 becomes -1000 on axis 1, and -2000 becomes 2000 on axis 0. Each call writes its own
    // matrix, so the order of these three does not matter.
    race::set_axis_rotation(race::angle_unit(race::CameraConstants{}), turns, 1, -1000);
    race::set_axis_rotation(race::angle_unit(race::CameraConstants{}), turns, 0, 2000);
    race::set_axis_rotation(race::angle_unit(race::CameraConstants{}), turns, 2, -3000);
    const x87::Matrix4 &x = turns.axes[0], &y = turns.axes[1], &z = turns.axes[2];
    // The rotation applies y, then x, then z.
    race::compose_matrices(turned, y, x, scratch);
    // The order of the products does matter, since matrix multiplication does not commute. The
    // first argument receives the result, and turned carries the y and x product into this step.
    race::compose_matrices(rotation, turned, z, scratch);
    x87::load_control_word(x87::initial_control_word);

    EXPECT_EQ(scene::view_matrix(*live, scene::ViewMatrix::AxisY), y);
    EXPECT_EQ(scene::view_matrix(*live, scene::ViewMatrix::AxisX), x);
    EXPECT_EQ(scene::view_matrix(*live, scene::ViewMatrix::AxisZ), z);
    x87::Matrix4 translation = scene::view_matrix(*live, scene::ViewMatrix::Translation);
    EXPECT_EQ(translation.at(3, 0), -16777218.0f);  // rounded down, not to the nearest -16777216
    EXPECT_EQ(translation.at(3, 1), 3.0f);
    EXPECT_EQ(translation.at(3, 2), 0.0f);

    x87::Matrix4 kept = scene::view_matrix(*live, scene::ViewMatrix::Rotation);
    // Only words 0 to 11 are compared. The last four words of the rotation are left out.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(kept.m[k], rotation.m[k]) << k;
}

}  // namespace
}  // namespace zelk
