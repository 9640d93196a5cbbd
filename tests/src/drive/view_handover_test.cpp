// The race start's view hand-over: the car sharing's input record filled from the frame's car
// drawing tables, the view, the race's lens-flare word and the view block's light words, with
// the cells it borrows given back.
#include <gtest/gtest.h>

#include <bit>

#include "drive/view_handover.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

struct RaceInitViewHandover : ::testing::Test {
    std::unique_ptr<Session> session = session::build_session();
    Image<marks_settings::size> tables;
    drive::ShareInputs in;
};

TEST_F(RaceInitViewHandover, TheRecordTakesTheTablesTheViewAndTheRacesFlareWord) {
    session->race.settings.write()->set_u32(settings_cell::lens_flare, 1);
    drive::ViewShare view;
    view.view.m[3] = 5.0f;
    view.light.strength = 40;
    view.light.place = {12.0f, -3.5f};
    in.view.position = {9, 9, 9};  // a view's words left from before are not kept
    view_handover(in, *session, tables, view);
    EXPECT_EQ(in.marks_settings, &tables);
    EXPECT_EQ(in.view_matrix.m, view.view.m);
    EXPECT_TRUE(in.lens_flare_on);
    EXPECT_EQ(in.view.position, (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(in.view.lens_flare, 40u);
    EXPECT_EQ(in.view.further, (std::array<std::uint32_t, 2>{std::bit_cast<std::uint32_t>(12.0f),
                                                             std::bit_cast<std::uint32_t>(-3.5f)}));
    // The cells it borrowed are free again: a writer takes each.
    session->race.settings.write()->set_u32(settings_cell::lens_flare, 0);
    session::write(session->view_block)->set_u32(view_block_light_strength, 0);
    view_handover(in, *session, tables, view);
    EXPECT_FALSE(in.lens_flare_on);
}

TEST_F(RaceInitViewHandover, AViewWithoutALightTakesTheViewBlocksLightWords) {
    // The settling frames' view: the identity, no light of its own. The view block is built on
    // first use and its words at 72 (64 bits) and 80 give the light.
    view_handover(in, *session, tables, drive::ViewShare{});
    EXPECT_EQ(in.view.lens_flare, 0u);
    EXPECT_EQ(in.view.further, (std::array<std::uint32_t, 2>{0, 0}));
    {
        auto block = session::write(session->view_block);
        block->set_u64(view_block_light_place, 0x0000000200000001ull);
        block->set_u32(view_block_light_strength, 7);
    }
    view_handover(in, *session, tables, drive::ViewShare{});
    EXPECT_EQ(in.view.further, (std::array<std::uint32_t, 2>{1, 2}));
    EXPECT_EQ(in.view.lens_flare, 7u);
    EXPECT_EQ(in.view_matrix.m, drive::ViewShare{}.view.m);
}

}  // namespace
}  // namespace zelk::race
