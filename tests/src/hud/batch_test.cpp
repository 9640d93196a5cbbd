// The HUD batch: polygons of the 800 x 600 reference placed on screens of every shape by the
// hud_box rules, joined while their texture kind holds and the batch is small, and flushed as
// separate triangles.
#include "hud/batch/batch.hpp"

#include <gtest/gtest.h>

#include "hud/batch/placement.hpp"
#include "hud/batch/strips.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;
using draw_calls::ScreenVertex;

// A quad of the reference from (x0, y0) to (x1, y1), placed by p; its corners come back.
std::array<ScreenVertex, 4> placed_quad(float x0, float y0, float x1, float y1, const Placement& p) {
    std::array<ScreenVertex, 4> q{};
    q[0].x = x0, q[0].y = y0, q[1].x = x1, q[1].y = y0, q[2].x = x1, q[2].y = y1, q[3].x = x0, q[3].y = y1;
    place_polygon(q, p);
    return q;
}

Placement screen(std::uint32_t w, std::uint32_t h, std::uint32_t hud_box, std::uint32_t mode = normal) {
    Placement p;
    p.screen_width = w;
    p.screen_height = h;
    p.hud_box = hud_box;
    p.mode = mode;
    return p;
}

TEST(HudPlacement, TheBoxRulesPlaceTheReferenceOnEveryScreen) {
    struct Case {
        const char* name;
        Placement placement;
        std::array<float, 4> quad;   // x0, y0, x1, y1 of the reference
        std::array<float, 4> want;   // the placed x0, y0, x1, y1
    };
    const float e9 = 1080.0f / 600.0f;
    const Case cases[] = {
        {"4:3 full", screen(1024, 768, 0), {100, 50, 164, 114}, {128, 64, 209.92f, 145.92f}},
        {"1920 x 1080 boxed to 4:3", screen(1920, 1080, 1), {100, 50, 164, 114},
         {100 * 1.8f + 240, 50 * e9, 164 * 1.8f + 240, 114 * e9}},
        // 1000 high, boxed to 4:3: 1,333 wide, one short of 4:3, so narrow: anchored, e = 1000 / 600.
        {"1600 x 1000 boxed to 4:3, a sign at the left", screen(1600, 1000, 1), {100, 50, 164, 114},
         {100 * 1000.0f / 600 + 133, 50 * 1000.0f / 600, 164 * 1000.0f / 600 + 133, 114 * 1000.0f / 600}},
        {"16:9 full, a sign at the left", screen(1920, 1080, 0), {100, 50, 164, 114},
         {100 * e9, 50 * e9, 164 * e9, 114 * e9}},
        {"16:9 full, a sprite at the right", screen(1920, 1080, 0), {690, 500, 710, 520},
         {690 * e9 + 480, 500 * e9, 710 * e9 + 480, 520 * e9}},
        {"21:9 stage bar ends", screen(2520, 1080, 0, stage_bar), {100, 10, 137, 20},
         {100 * e9, 10 * e9, 137 * e9, 20 * e9}},
        {"21:9 stage bar right end", screen(2520, 1080, 0, stage_bar), {687, 10, 800, 20},
         {2520 - 113 * e9, 10 * e9, 2520, 20 * e9}},
        {"21:9 stage bar middle", screen(2520, 1080, 0, stage_bar), {412, 10, 412, 20},
         {0.5f * (2520 - 250 * e9) + 137 * e9, 10 * e9, 0.5f * (2520 - 250 * e9) + 137 * e9, 20 * e9}},
        {"the stage bar ignores hud_box", screen(1920, 1080, 1, stage_bar), {100, 10, 137, 20},
         {100 * e9, 10 * e9, 137 * e9, 20 * e9}},
    };
    for (const Case& c : cases) {
        const auto q = placed_quad(c.quad[0], c.quad[1], c.quad[2], c.quad[3], c.placement);
        EXPECT_NEAR(q[0].x, c.want[0], 0.01) << c.name;
        EXPECT_NEAR(q[0].y, c.want[1], 0.01) << c.name;
        EXPECT_NEAR(q[2].x, c.want[2], 0.01) << c.name;
        EXPECT_NEAR(q[2].y, c.want[3], 0.01) << c.name;
    }
}

TEST(HudPlacement, AViewsRectangleMovesItsHudAndPixelsOnlyMove) {
    Placement p = screen(1600, 1200, 0, pixels);
    p.use_rect = 1;
    p.rect = {800, 600, 800, 600};
    auto q = placed_quad(10, 20, 30, 40, p);
    EXPECT_EQ(q[0].x, 810);
    EXPECT_EQ(q[0].y, 620);
    EXPECT_EQ(q[2].x, 830);
    // In normal mode the view's own 800 x 600 is 4:3: the reference is its pixels, moved.
    p.mode = normal;
    q = placed_quad(10, 20, 30, 40, p);
    EXPECT_NEAR(q[0].x, 810, 1e-3);
    EXPECT_NEAR(q[2].y, 640, 1e-3);
}

TEST(HudPlacement, TwoPlayersBesideShareTheScreenByHalves) {
    Placement p = screen(1600, 600, 0, halves);
    // Each half is 800 x 600: the right half of the reference lands in the right half.
    const auto right = placed_quad(500, 100, 520, 120, p);
    EXPECT_NEAR(right[0].x, (500 - 400) * 1.0 + 800, 1e-3);
    const auto left = placed_quad(100, 100, 120, 120, p);
    EXPECT_NEAR(left[0].x, 100, 1e-3);
}

// A batch over a fresh record and a recorder.
struct Batch {
    test::DrawScene scene{64, 64};
    race::HudRecord record = race::initial_hud_record();
    race::HudStateRecord state;
    InlineSection<PolygonCell> polygon;
    InlineSection<VertexScratch> scratch;
    HudContext context;

    Batch() {
        test::plain_states(scene.recorder());
        context.polygon = &polygon;
        context.scratch = &scratch;
        context.recorder = &scene.recorder();
        context.screen_width = 800;
        context.screen_height = 600;
    }
    Status add(std::int32_t kind, std::uint32_t n, float x = 10) {
        record.set_i32(hr::pen_kind, kind);
        {
            auto s = scratch.write();
            for (std::uint32_t i = 0; i < polygon_room; ++i) (*s)[i] = ScreenVertex{x + i, 5.0f + i, 0.01f, 1, 0, 0, 0, 0};
        }
        polygon.write()->vertex_count = n;
        return add_polygon(state, record, context);
    }
    std::uint32_t vertices() const { return record.u32(hr::vertex_count); }
    std::uint32_t indices() const { return record.u32(hr::index_count); }
    std::uint16_t index(std::uint32_t i) const { return record.u16(hr::indices + 2 * i); }
    std::size_t fans() { return scene.recorder().drawing.draws.size(); }
};

TEST(HudBatch, TheRecordStartsAsTabled) {
    const race::HudRecord r = race::initial_hud_record();
    EXPECT_EQ(r.i32(hr::sprites + 76 * hr::sprite_size + 8), 32) << "sign 1's width";
    EXPECT_EQ(r.i32(hr::sprites + 84 * hr::sprite_size), 33) << "sign 9 mirrors sign 1 from its right edge";
    EXPECT_EQ(r.i32(hr::sprites + 84 * hr::sprite_size + 8), -32);
    EXPECT_EQ(r.i32(hr::sprites + 91 * hr::sprite_size), 159);
    EXPECT_EQ(r.i32(hr::sprites + 11 * hr::sprite_size + 4), 38) << "large digit 9's row";
    EXPECT_EQ(r.i32(hr::sprites + 72 * hr::sprite_size), 141) << "seventh gear";
    EXPECT_EQ(r.f32(hr::pen_z), 0.01f);
    EXPECT_EQ(r.f32(hr::pen_rhw), 1.0f);
    EXPECT_EQ(r.f32(hr::texel_divisors), 256.0f);
    EXPECT_EQ(r.f32(hr::texel_divisors + 4), 65536.0f);
    EXPECT_EQ(r.u32(hr::car_colours + 4 * 7), 0x8B00FFu);
    EXPECT_EQ(r.i32(hr::batch_kind), -1);
}

TEST(HudBatch, QuadsJoinWhileTheirKindHoldsAndFlushAsTriangles) {
    Batch b;
    ASSERT_TRUE(b.add(7, 4).ok());
    EXPECT_EQ(b.fans(), 0u) << "the first polygon only opens the batch";
    ASSERT_TRUE(b.add(7, 4).ok());
    EXPECT_EQ(b.vertices(), 8u);
    EXPECT_EQ(b.indices(), 12u);
    const std::uint16_t want[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(b.index(i), want[i]) << i;
    EXPECT_EQ(b.state.i32(state_batch_kind), 7);

    // Another kind flushes the batch first: its four triangles, each a fan of three.
    ASSERT_TRUE(b.add(9, 3).ok());
    EXPECT_EQ(b.fans(), 4u);
    EXPECT_EQ(b.vertices(), 3u);
    EXPECT_EQ(b.indices(), 3u);
    EXPECT_EQ(b.record.i32(hr::batch_kind), 9);
    flush_batch(b.scene.recorder(), b.record);
    EXPECT_EQ(b.fans(), 5u);
    EXPECT_EQ(b.vertices(), 0u);
    EXPECT_EQ(b.record.i32(hr::batch_kind), 9) << "the kind outlives the flush";
}

TEST(HudBatch, ABatchPastAHundredVerticesIsCutAndLargePolygonsAreFans) {
    Batch b;
    for (int i = 0; i < 26; ++i) ASSERT_TRUE(b.add(3, 4).ok());
    EXPECT_EQ(b.vertices(), 104u) << "joined while it held fewer than 101";
    ASSERT_TRUE(b.add(3, 4).ok());
    EXPECT_EQ(b.vertices(), 4u) << "cut at more than 100";
    EXPECT_EQ(b.fans(), 52u);

    Batch fan;
    ASSERT_TRUE(fan.add(3, 6).ok());
    EXPECT_EQ(fan.indices(), 12u);
    EXPECT_EQ(fan.index(9), 0);
    EXPECT_EQ(fan.index(10), 4);
    EXPECT_EQ(fan.index(11), 5);
    // Fewer than three vertices cover nothing and leave no triangle behind.
    ASSERT_TRUE(fan.add(3, 2).ok());
    EXPECT_EQ(fan.indices(), 12u);
    flush_batch(fan.scene.recorder(), fan.record);
    EXPECT_EQ(fan.fans(), 4u);
}

TEST(HudBatch, RefusalsLeaveTheBatchAsItWas) {
    for (std::uint32_t n : {0u, 17u}) {
        Batch b;
        const Status s = b.add(3, n);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, bad_vertex_count);
    }
    {
        Batch b;
        ASSERT_TRUE(b.add(3, 4).ok());
        b.record.set_u32(hr::index_count, 1531);
        const Status s = b.add(3, 4);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, past_batch);
        EXPECT_EQ(b.vertices(), 4u);
    }
    {
        // A kind past the table comes after the flush and is taken as the batch's kind.
        Batch b;
        ASSERT_TRUE(b.add(3, 4).ok());
        const Status s = b.add(1024, 4);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, texture_past_slots);
        EXPECT_EQ(b.fans(), 2u);
        EXPECT_EQ(b.record.i32(hr::batch_kind), 1024);
    }
}

TEST(HudBatch, PolygonsArePlacedBeforeTheyJoin) {
    Batch b;
    b.context.screen_width = 1600;
    b.context.screen_height = 1200;
    ASSERT_TRUE(b.add(3, 4, 100).ok());
    EXPECT_EQ(batch_vertex(b.record, 0).x, 200.0f);
    EXPECT_EQ(batch_vertex(b.record, 1).y, 12.0f);
    EXPECT_EQ(batch_vertex(b.record, 0).z, 0.01f) << "z, rhw and the rest stay";
}

}  // namespace
}  // namespace zelk::hud

namespace zelk::hud {
namespace {

TEST(ViewStrips, StripsArePlacedInWholePixelsByTheBoxRules) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        bool beside;
        std::uint32_t k;
        bool single;
        StripRect reference, want;
    };
    const Case cases[] = {
        // Wider than 4:3, one view: s = 1.5, a centred strip moved by half the spare width.
        {"1600 x 900, centred", 1600, 900, false, 0, true, {10, 25, 340, 120}, {15, 37, 710, 180}},
        {"1600 x 900, at the left", 1600, 900, false, 0, true, {10, 25, 20, 120}, {15, 37, 30, 180}},
        {"1024 x 768, exactly 4:3", 1024, 768, false, 0, true, {10, 25, 340, 120}, {12, 32, 435, 153}},
        // Beside on a wide screen: each half of the reference (400 units) at s = 1, centred in its
        // 800-pixel half of the screen: the right half from 800 + 200.
        {"1600 x 600 beside, right", 1600, 600, true, 0, false, {10, 25, 500, 120}, {10, 25, 1100, 120}},
        // Narrower than 4:3 with several views: s = box / 800, the middle anchoring y.
        {"800 x 800, two views", 800, 800, false, 0, false, {500, 20, 100, 120}, {700, 20, 100, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_strip_rect(c.reference, c.w, c.h, c.beside, c.k, c.single).rect, c.want) << c.name;
    EXPECT_EQ(place_strip_rect({10, 25, 340, 121}, 1024, 768, false, 0, true).remainder, 1024u * 121 % 800);
}

TEST(ViewStrips, DigitsAndTheViewLayout) {
    EXPECT_EQ(split_digits(-123456), (std::array<std::uint32_t, 6>{4, 2, 5, 6, 7, 8}));
    EXPECT_EQ(split_digits(360000 + 5), (std::array<std::uint32_t, 6>{2, 2, 2, 2, 2, 7})) << "modulo one hour";
    EXPECT_EQ(view_layout_of(1, 2), 0u);
    EXPECT_EQ(view_layout_of(2, 2), 2u);
    EXPECT_EQ(view_layout_of(0, 1), 1u);
    EXPECT_EQ(view_layout_of(7, 1), 4u);
}

}  // namespace
}  // namespace zelk::hud
