// The view strips: one strip's slot writes, its quad clipped to the screen with its texels turned
// from 16.16, the corner flag's texture kind; a player's row of three strips placed by the table
// and the corner strips of a single view; and the overlay pass drawing the strips of the cars
// that are shown.
#include "hud/strips/view_strips.hpp"

#include <gtest/gtest.h>

#include "hud/elements/hud_words.hpp"
#include "hud/overlay/overlay_pass.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::hud {
namespace {

constexpr std::int32_t one = texel_one;

// A strip context on an 800 by 600 screen unless told otherwise, with texture slots for the two
// plate kinds alone; other kinds stay at -1. Tests draw through it and then read the records, the
// cell and the recorder to see what the strip left behind.
struct Strips {
    test::DrawScene scene{8, 8};
    StripRecords records;
    InlineSection<PolygonCell> cell;
    std::vector<std::int32_t> first_slots = std::vector<std::int32_t>(1024, -1);
    // Members are initialised in the order they are declared, so the context must stay below the
    // records, the cell and the scene it is built from.
    StripContext context{records, cell, scene.recorder()};

    Strips(std::uint32_t width = 800, std::uint32_t height = 600) {
        test::plain_states(scene.recorder());
        context.screen_width = width;
        context.screen_height = height;
        first_slots[plate_kind_first] = 40;
        first_slots[plate_kind_second] = 41;
        context.kind_first_slots = first_slots;
        // The cell starts on the second plate, so a plain strip takes slot 41 and a corner strip
        // has a different kind to change it to.
        cell.write()->strip_kind = static_cast<std::uint32_t>(plate_kind_second);
    }
    // The strip's y and height reach draw_view_strip through the first two words of the records'
    // table, while x, the width and v are passed directly. v is in 16.16 texels.
    Status strip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t v, bool corner = false) {
        records.table[0] = y;
        records.table[1] = h;
        return draw_view_strip(context, x, w, v, corner);
    }
    const auto& drawing() { return scene.recorder().drawing; }
    // Draw i's vertices.
    std::vector<draw_calls::ScreenVertex> fan(std::size_t i) {
        // at() throws when draw i was not noted, which fails the test instead of reading past the
        // draws.
        const auto& d = drawing().draws.at(i);
        return {drawing().vertices.begin() + d.first_vertex, drawing().vertices.begin() + d.first_vertex + d.vertex_count};
    }
};

TEST(ViewStrip, TheSlotWritesInTheirOrder) {
    // Each pair is a slot offset and the value written there. The arguments are x 10, width 20, y
    // 5 and height 25, so the right edge is 10 + 20 = 30 and the bottom 5 + 25 = 30. The corners'
    // u values run 8, 248, 248, 8 and their v values 100, 100, 150, 150: round the quad from the
    // top left. Comparing whole arrays checks the order too.
    const std::array<SlotWrite, 12> expected{{{40, 10},
                                              {44, 30},
                                              {56, 5},
                                              {60, 30},
                                              {8, 8 * one},
                                              {12, 248 * one},
                                              {16, 248 * one},
                                              {20, 8 * one},
                                              {24, 100 * one},
                                              {28, 100 * one},
                                              {32, 150 * one},
                                              {36, 150 * one}}};
    EXPECT_EQ(strip_writes(10, 20, 5, 25, 100 * one), expected);
}

TEST(ViewStrip, AStripOnScreenIsOneWhiteFanOfItsBandWithTheDepthTestOff) {
    Strips s;
    ASSERT_TRUE(s.strip(100, 50, 120, 25, 100 * one).ok());
    ASSERT_EQ(s.drawing().draws.size(), 1u);
    const auto v = s.fan(0);
    ASSERT_EQ(v.size(), 4u);
    // One row per corner: x, y, then u and v in texels, which become fractions of a 256-texel
    // texture. The 25-pixel strip shows 50 texels, from 100 to 150.
    const float corners[4][4] = {{100, 50, 8, 100}, {220, 50, 248, 100}, {220, 75, 248, 150}, {100, 75, 8, 150}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, corners[k][0]) << k;
        EXPECT_EQ(v[k].y, corners[k][1]) << k;
        EXPECT_FLOAT_EQ(v[k].u, corners[k][2] / 256) << k;
        EXPECT_FLOAT_EQ(v[k].v, corners[k][3] / 256) << k;
        EXPECT_EQ(v[k].diffuse, 0xFFFFFFFFu) << k;
    }
    // The snapshot holds the states the quad was drawn with. The recorder's live states are back
    // to depth testing by now, so they alone could not show that the test was off for the quad.
    EXPECT_EQ(s.drawing().draws[0].snapshot->values[draw_calls::state::depth_test], 0u);
    EXPECT_EQ(s.scene.recorder().states.values[draw_calls::state::depth_test], 1u) << "on again after";
    EXPECT_EQ(s.records.work.pool_slot, 41) << "the cell's kind, the second plate";
    // The tint carries no alpha byte; the vertices above have the full alpha added, giving
    // 0xFFFFFFFF.
    EXPECT_EQ(s.records.work.tint, 0xFFFFFFu);
}

TEST(ViewStrip, StripsAreClippedToTheScreen) {
    struct Case {
        const char* name;
        std::int32_t x, y, w, h;
        std::size_t draws;
        float right, right_u;  // the clipped right edge and its u, in texels
    };
    // A strip wholly off the screen succeeds and draws nothing: from y -40 with height 25 it ends
    // at -15. The third strip runs from 700 to 900 and is cut at 800, halfway along, so its u is
    // halfway from 8 to 248, which is 128.
    const Case cases[] = {
        {"outside on the right", 900, 10, 100, 25, 0, 0, 0},
        {"outside above", 10, -40, 100, 25, 0, 0, 0},
        {"across the right edge", 700, 10, 200, 25, 1, 800, 128},
    };
    for (const Case& c : cases) {
        Strips s;
        ASSERT_TRUE(s.strip(c.x, c.y, c.w, c.h, 0).ok()) << c.name;
        ASSERT_EQ(s.drawing().draws.size(), c.draws) << c.name;
        if (c.draws == 0) continue;
        float right = 0, right_u = 0;
        // Two corners share the right edge and the same u, so it does not matter which of them is
        // kept last.
        for (const auto& v : s.fan(0))
            if (v.x >= right) right = v.x, right_u = v.u;
        EXPECT_FLOAT_EQ(right, c.right) << c.name;
        EXPECT_FLOAT_EQ(right_u * 256, c.right_u) << c.name;
    }
}

TEST(ViewStrip, TheCornerFlagTakesTheFirstPlateWhateverTheCellSaid) {
    Strips s;
    ASSERT_TRUE(s.strip(4, 2, 68, 15, 150 * one, true).ok());
    // The corner flag rewrites the kind in the cell itself, so the change outlasts the call; the
    // slot then comes from that kind.
    EXPECT_EQ(s.cell.read()->strip_kind, static_cast<std::uint32_t>(plate_kind_first));
    EXPECT_EQ(s.records.work.pool_slot, 40);
    EXPECT_EQ(s.records.alpha, 255u);
}

TEST(ViewStrips, APlayersRowLaysThreeBandsSideBySideAndKeepsThePlacedRectangle) {
    // 900 lines are 1.5 times 600, so the 800-wide layout becomes 1200 wide and leaves 200 on
    // either side of 1600. Row 2's x is then 340 x 1.5 + 200 = 710, and its width 120 x 1.5 = 180.
    Strips s(1600, 900);
    s.context.views = 1;
    s.records.table[16 + 2] = 340;  // row 2's x
    s.records.table[4 + 2] = 100;   // its y with the stage bar
    s.records.table[10 + 2] = 60;   // and without
    ASSERT_TRUE(draw_view_strips(s.context, 2).ok());
    EXPECT_EQ(s.records.table[2], 710) << "x, the box wider than 4:3 and centred";
    EXPECT_EQ(s.records.table[3], 180);
    EXPECT_EQ(s.records.table[0], 90) << "y 60 (no stage bar) at 1.5";
    // 25 x 1.5 is 37.5, and the fraction is dropped.
    EXPECT_EQ(s.records.table[1], 37);
    ASSERT_EQ(s.drawing().draws.size(), 3u) << "no corner strips without the stage bar";
    for (std::size_t band = 0; band < 3; ++band) {
        const auto v = s.fan(band);
        // Each band starts where the one before it ends: 710, 890, 1070. Its texels move down by
        // 50 each time, and vertex 2, the lower right corner, lies 50 texels below vertex 0
        // although the strip is 37 pixels high.
        EXPECT_EQ(v[0].x, 710.0f + 180.0f * static_cast<float>(band)) << band;
        EXPECT_FLOAT_EQ(v[0].v * 256, 50.0f * static_cast<float>(band)) << band;
        EXPECT_FLOAT_EQ(v[2].v * 256, 50.0f * static_cast<float>(band) + 50) << band;
    }
    // The row tables start at 4, 10 and 16, so each of the first two has room for rows 0 to 5. Row
    // 6 would read into the next table and is refused.
    EXPECT_EQ(draw_view_strips(s.context, 6).error().text, view_past_tables);
}

// The corners show the pair texts, which only game mode 2's panel writes: without them there is
// nothing to show and no empty box is drawn.
TEST(ViewStrips, TheCornerStripsShowOnOneViewWithTheStageBarAndThePairTexts) {
    struct Case {
        const char* name;
        std::uint32_t views, two_view, flags;
        std::size_t draws;
        bool pair_texts = true;
    };
    // The player's row always gives three strips here, and the two corners make five. With two
    // views the corners show for layout word 0 and not for 1.
    const Case cases[] = {
        {"one view with the bar", 1, 2, words::flag_stage_bar, 5},
        {"one view without it", 1, 0, words::flag_gear, 3},
        {"two views, layout word 0", 2, 0, words::flag_stage_bar, 5},
        {"two views beside", 2, 1, words::flag_stage_bar, 3},
        {"no pair texts", 1, 2, words::flag_stage_bar, 3, false},
    };
    for (const Case& c : cases) {
        Strips s;
        s.context.pair_texts = c.pair_texts;
        s.context.views = c.views;
        s.context.two_view_layout = c.two_view;
        s.context.overlay_flags = c.flags;
        // The context holds the stage bar both as a flag bit and as a bool; they are set together
        // so that the two agree.
        s.context.stage_bar_shown = (c.flags & words::flag_stage_bar) != 0;
        ASSERT_TRUE(draw_view_strips(s.context, 0).ok()) << c.name;
        ASSERT_EQ(s.drawing().draws.size(), c.draws) << c.name;
        if (c.draws < 5) continue;
        // Draws 0 to 2 are the row's bands, so the corners are draws 3 and 4. Their texels start
        // at 150 and 200, just below the row's bands at 0, 50 and 100.
        const auto left = s.fan(3), right = s.fan(4);
        EXPECT_EQ(left[0].x, 4.0f) << c.name;
        EXPECT_EQ(right[0].x, 692.0f) << c.name;
        EXPECT_FLOAT_EQ(left[0].v * 256, 150.0f) << c.name;
        EXPECT_FLOAT_EQ(right[0].v * 256, 200.0f) << c.name;
        EXPECT_EQ(s.records.table[2], 692) << c.name << ": the last placed";
    }
}

// The overlay pass draws a player's strips only while its car is shown.
struct PassStrips {
    // The frame is built with this scene's recorders, so the scene has to be declared, and so
    // initialised, before it.
    test::DrawScene scene{800, 600};
    test::RaceFrame frame;
    explicit PassStrips(std::uint32_t views) : frame(views, 4, scene.recorders.get()) {
        test::plain_states(scene.recorder());
        frame.frame.screen = {800, 600, 0};
    }
    void show(std::uint32_t car) { frame.set_car<std::uint8_t>(car, race::blocks_store::notice_valid, 1); }
    // Runs the whole overlay pass between taking and ending the car snapshots, and returns how
    // many strips it noted. Call show() first, so that the snapshots are taken with the cars
    // already marked.
    std::size_t strips() {
        race::frame_view::take_car_snapshots(*frame.session);
        const Status status = race::draw_frame_overlays(*frame.session, frame.context);
        race::frame_view::end_car_snapshots(*frame.session, false);
        EXPECT_TRUE(status.ok()) << status.error().text;
        std::size_t n = 0;
        // Counts the four-cornered draws, since a strip wholly on the screen is one such fan; the
        // comparison adds 1 or 0.
        for (const auto& d : scene.recorder().drawing.draws) n += d.vertex_count == 4;
        return n;
    }
};

TEST(ViewStrips, TheOverlayPassDrawsTheStripsOfTheShownCars) {
    struct Case {
        const char* name;
        std::uint32_t views, two_view;
        bool car0, car1, off;
        std::size_t strips;
        std::uint32_t kind_after;
    };
    // Each shown car's view adds three strips and, with no stage bar, no corners. The last number
    // is the kind left in the cell: 196 after a single view, 197 when the second view's strips
    // were drawn, and 0 when nothing was. Three views draw none even with their cars shown.
    const Case cases[] = {
        {"one view, car shown", 1, 0, true, true, false, 3, 196},
        {"one view, car hidden", 1, 0, false, true, false, 0, 0},
        {"two beside, both shown", 2, 1, true, true, false, 6, 197},
        {"two beside, only the second", 2, 1, false, true, false, 3, 197},
        {"strips suppressed", 2, 1, true, true, true, 0, 0},
        {"three views", 3, 0, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        PassStrips p(c.views);
        race::owner_shared::split_mode.set(*p.frame.session, c.two_view);
        if (c.car0) p.show(0);
        if (c.car1) p.show(1);
        p.frame.session->race.view.write()->set_u32(race::view_cell::viewer_hold, c.off ? 1 : 0);
        EXPECT_EQ(p.strips(), c.strips) << c.name;
        EXPECT_EQ(p.frame.owner->hud.polygon.read()->strip_kind, c.kind_after) << c.name;
    }
}

}  // namespace
}  // namespace zelk::hud
