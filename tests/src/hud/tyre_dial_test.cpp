// The tyre-change dial over a synthetic race frame: nothing outside a tyre change, the layout by
// the two-view arrangement with the hub's shift, the needle at the frame clock, the banner, label
// and panel cells, and the refusal without snapshots.
#include "hud/tyre/draw_dial.hpp"

#include <gtest/gtest.h>

#include "draw_calls/fans/screen_rects.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/hud_rig.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

// Sets up a car in a tyre change, draws the dial and reads back the recorded quads, which come in
// a fixed order: background, hub, needle, banner cells, label cells, panel cells. The tests find a
// part by its index in that order, so a wider banner or a label moves the indices of what follows.
// The dial record carries data both ways: layouts and text widths go in, and the needle's working
// values and the label player come out.
constexpr std::size_t tyre_change_state = 484;  // in the car block

struct Quad {
    float x0, y0, x1, y1;  // the top-left and bottom-right corners
};

// The scene has to be declared before the frame, whose constructor takes the scene's recorders.
struct Dial {
    test::DrawScene scene{800, 600};
    test::RaceFrame frame;

    Dial() : frame(1, 4, scene.recorders.get()) {
        test::plain_states(scene.recorder());
        frame.frame.screen = {800, 600, 0};
        auto r = frame.owner->hud.dial.write();
        // Each layout holds the background's x, y, width and height, then the banner's x and y and
        // the panel's x and y. Entry 2 is left unset, as no arrangement tested here picks it.
        r->layouts[0] = {100, 100, 200, 200, 400, 20, 300, 500};
        r->layouts[1] = {300, 50, 160, 160, 400, 20, 300, 500};
        r->layouts[3] = {500, 300, 100, 100, 400, 20, 300, 500};
        r->hub = {40, 40};
        r->needle = {20, 20, 5, 60};
        r->sources = {{{0, 0, 128, 128}, {0, 128, 40, 40}, {64, 128, 10, 60}}};
        r->banner_width = 100;
        r->dial_texture = r->text_texture = draw_calls::no_texture;
        frame.set_car<std::int32_t>(0, tyre_change_state, 1);
    }
    Status draw(std::uint32_t arrangement = 0) {
        race::owner_shared::split_mode.set(*frame.session, arrangement);
        frame_view::take_car_snapshots(*frame.session);
        // The status is kept so that the snapshots are ended on a failed draw as well as on a good
        // one.
        const Status status = draw_tyre_change_dial(*frame.session, frame.context);
        frame_view::end_car_snapshots(*frame.session, false);
        return status;
    }
    // The recorded quads: each two fans (q0, q1, q2), (q2, q1, q3).
    std::vector<std::array<draw_calls::ScreenVertex, 4>> quads() { return test::recorded_quads(scene.recorder()); }
    Quad rect(std::size_t n) {
        // Vertices 0 and 3 are opposite corners, which describes an upright quad fully; the
        // turning needle is read vertex by vertex instead. at() throws if the quad was not drawn.
        const auto q = quads().at(n);
        return {q[0].x, q[0].y, q[3].x, q[3].y};
    }
};

TEST(TyreDial, NothingOutsideATyreChange) {
    for (const std::int32_t state : {0, -1}) {
        Dial d;
        d.frame.set_car<std::int32_t>(0, tyre_change_state, state);
        ASSERT_TRUE(d.draw().ok());
        EXPECT_TRUE(d.scene.recorder().drawing.draws.empty()) << state;
    }
    // This car is in a tyre change, and the call goes past Dial::draw, which would have taken the
    // snapshots, so the refusal is due to their absence.
    Dial d;
    EXPECT_EQ(draw_tyre_change_dial(*d.frame.session, d.frame.context).error().text, frame_view::snapshot_absent);
}

TEST(TyreDial, TheLayoutFollowsTheArrangementAndOnlyTheHubShifts) {
    struct Case {
        const char* name;
        std::uint32_t arrangement;
        Quad background, hub;
    };
    const Case cases[] = {
        {"one view", 0, {100, 100, 300, 300}, {180, 180, 220, 220}},
        {"one above the other: layout 1, 170 left", 2, {300, 50, 460, 210}, {190, 110, 230, 150}},
        {"beside: layout 3", 1, {500, 300, 600, 400}, {530, 330, 570, 370}},
    };
    for (const Case& c : cases) {
        Dial d;
        ASSERT_TRUE(d.draw(c.arrangement).ok()) << c.name;
        ASSERT_EQ(d.quads().size(), 3u + 1 + 9) << c.name << ": background, hub, needle, a banner cell, nine panel cells";
        const Quad b = d.rect(0), h = d.rect(1);
        EXPECT_EQ((std::array{b.x0, b.y0, b.x1, b.y1}), (std::array{c.background.x0, c.background.y0, c.background.x1, c.background.y1})) << c.name;
        EXPECT_EQ((std::array{h.x0, h.y0, h.x1, h.y1}), (std::array{c.hub.x0, c.hub.y0, c.hub.x1, c.hub.y1})) << c.name;
        // 128 texels at the default scale of 1/256 give 0.5.
        EXPECT_FLOAT_EQ(d.quads()[0][3].u, 0.5f) << c.name << ": the background's texels";
        EXPECT_EQ(d.quads()[0][0].diffuse, 0x00FFFFFFu);
    }
}

TEST(TyreDial, TheTexelsAndTheScreenTakeTheScalesOfTheFrames2dDrawInformation) {
    Dial d;
    viewer_screen_store::ScreenRecord info = viewer_screen_store::initial_screen_record();
    info.set_f32(draw_calls::fans::scales_at, 1.0f / 128);      // a texel
    // Twice the usual 1/800, so 300 / 400 * 800 = 600. The scale down the screen is left as it
    // was.
    info.set_f32(draw_calls::fans::scales_at + 4, 1.0f / 400);  // a layout pixel across
    d.frame.context.draw_info = &info;
    ASSERT_TRUE(d.draw().ok());
    EXPECT_FLOAT_EQ(d.quads()[0][3].u, 1.0f) << "128 texels of a sheet scaled by 1/128";
    EXPECT_FLOAT_EQ(d.rect(0).x1, 600.0f) << "layout x 300 on an 800 pixel screen at 1/400";
}

TEST(TyreDial, AtClockZeroTheNeedleRisesStraightUp) {
    Dial d;
    ASSERT_TRUE(d.draw().ok());
    // The pivot lies at 180 + 20 = 200 both ways. The base is 5 to each side, x 195 and 205, and
    // the tip is at y 200 - 60 = 140.
    const auto needle = d.quads()[2];
    // Hub corner (180, 180), pivot (20, 20), half base 5, length 60.
    EXPECT_FLOAT_EQ(needle[0].x, 195.0f);
    EXPECT_FLOAT_EQ(needle[0].y, 140.0f) << "the tip pair 60 above";
    EXPECT_FLOAT_EQ(needle[1].x, 205.0f);
    EXPECT_FLOAT_EQ(needle[2].y, 200.0f) << "the base pair at the pivot";
    const auto r = *d.frame.owner->hud.dial.read();
    EXPECT_EQ(r.sine_cosine, (std::array<float, 2>{0.0f, 1.0f}));
    EXPECT_EQ(r.products[1], -60.0f);
    // The centre kept in the record is the hub's top-left corner, without the pivot added.
    EXPECT_EQ(r.centre, (std::array<std::int32_t, 2>{180, 180}));
}

TEST(TyreDial, WideTextsTakeTwoCellsAndALabelReplacesThreePanelCells) {
    Dial d;
    {
        auto r = d.frame.owner->hud.dial.write();
        r->banner_width = 249;
        // Only the first label is wide. Had the dial kept label player 1, its width of 0 would
        // have given no label cells and the count below would differ.
        r->label_widths = {249, 0};
        r->label_player = 1;
    }
    ASSERT_TRUE(d.draw().ok());
    // 249 is one past what a single cell takes, so the banner and the label have two cells each,
    // and the label leaves six of the nine panel cells.
    ASSERT_EQ(d.quads().size(), 3u + 2 + 2 + 6);
    // The two banner cells start at 272 and 528, 256 apart, so the halves of the text join up.
    EXPECT_EQ(d.rect(3).x0, 400.0f - 128) << "the banner's first cell";
    EXPECT_EQ(d.rect(4).x0, 400.0f + 128);
    EXPECT_EQ(d.rect(5).x0, 300.0f - 72) << "the label's cells at the panel, 50 up";
    EXPECT_EQ(d.rect(5).y0, 450.0f);
    EXPECT_EQ(d.frame.owner->hud.dial.read()->label_player, 0) << "the dial always takes the first label";
}

}  // namespace
}  // namespace zelk::race
