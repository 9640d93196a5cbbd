// The flat quad over the view, the plain slot's screen quad, the off-screen test of projected course faces, and a face's
// point slots.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "scene/drawing/flat_quad.hpp"
#include "zelk/test/clip_scene.hpp"

namespace zelk::scene {
namespace {

// The screen places of the polygon's vertices in list order, as the fan builder gets them.
std::vector<std::array<float, 2>> screen_places(const PointTable& points, const PolygonWork& work) {
    std::vector<std::array<float, 2>> fan;
    for (std::int32_t i = 0; i < work.vertex_count; ++i) {
        // Two lookups lead to a vertex: the list cell holds the slot of an entry, and that entry's
        // point_index word picks the record with the screen place. The fan therefore follows the
        // order of the vertex list, not the order of the entries.
        const std::uint32_t slot = points.u32(list_cell_at(static_cast<std::uint32_t>(i)));
        const auto r = *reference_record(points, work, points.u32(entry_at(slot) + layout::point_index));
        fan.push_back({r.screen_x, r.screen_y});
    }
    return fan;
}

// The expectations sit inside the fan step because the values they check hold only while the quad
// is being drawn: the pass is 3 and the colour 0x00336699 there, but 0 and 0xFFFFFF once
// draw_flat_quad has returned.
struct FlatQuadTest : ::testing::Test {
    test::ClipScene s;
    std::vector<bool> depth;
    std::vector<std::vector<std::array<float, 2>>> fans;
    std::uint32_t draw_pass = 0;
    FlatQuadSteps steps{[this](bool on) { depth.push_back(on); },
                        [this](PointTable& points, PolygonWork& work) -> Status {
                            EXPECT_EQ(draw_pass, 3u);
                            EXPECT_EQ(work.layer_flags, (std::array<std::uint8_t, 2>{0, 1}));
                            EXPECT_EQ(work.colour, 0x00336699u);
                            fans.push_back(screen_places(points, work));
                            return ok();
                        }};
};

TEST_F(FlatQuadTest, TheRectangleIsDrawnWithoutTheDepthStatesAndClippedToTheView) {
    // The rectangle is given as left, right, top, bottom, colour and alpha. Its right edge at 120
    // is cut to the view's edge at 100, while the other three edges stay as they are.
    ASSERT_TRUE(draw_flat_quad(*s.points, s.work, s.view(), {10, 120, 20, 40, 0x00336699, 0x80}, 4096.0f, draw_pass, steps).ok());
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_EQ(fans[0], (std::vector<std::array<float, 2>>{{10, 20}, {100, 20}, {100, 40}, {10, 40}}));
    // One false and then one true: the depth states go off once before the fan and come on once
    // after it.
    EXPECT_EQ(depth, (std::vector<bool>{false, true}));
    EXPECT_EQ(draw_pass, 0u);
    EXPECT_EQ(s.work.colour, 0xFFFFFFu);
    EXPECT_EQ(s.points->u8(entry_at(3) + layout::second_alpha), 0x80);
    EXPECT_EQ(s.work.quad[2].depth, 4096.0f);
}

TEST_F(FlatQuadTest, ARectangleOutsideTheViewDrawsNothingAndLeavesTheDepthStates) {
    // The left edge at 200 is already beyond the view's right edge at 100, so clipping leaves no
    // vertices.
    ASSERT_TRUE(draw_flat_quad(*s.points, s.work, s.view(), {200, 300, 20, 40, 0x00336699, 0x80}, 4096.0f, draw_pass, steps).ok());
    EXPECT_TRUE(fans.empty());
    EXPECT_TRUE(depth.empty());
}

// The plain slot's screen quad: its rectangle and colour come from the slot's clip words, its
// draw pass is the slot's, its depth the float of the given word.
struct ScreenQuadTest : ::testing::Test {
    test::ClipScene s;
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    std::vector<bool> depth;
    std::vector<std::vector<std::array<float, 2>>> fans;
    // Read from the slot inside the fan step, since a look at the word after the draw could not
    // tell when it changed.
    std::vector<std::uint32_t> passes_in_fan;
    // What the fan step returns. A test that needs a failing fan sets it before calling draw().
    Status fan_result = ok();
    PhysicsConstants constants;
    FlatQuadSteps steps{[this](bool on) { depth.push_back(on); },
                        [this](PointTable& points, PolygonWork& work) -> Status {
                            passes_in_fan.push_back(pass());
                            // The two layer flags are the other way round from the flat quad's {0,
                            // 1}, so the two kinds of quad cannot share one expectation.
                            EXPECT_EQ(work.layer_flags, (std::array<std::uint8_t, 2>{1, 0}));
                            EXPECT_EQ(work.face_texture, 0xFFFFFFFFu);
                            EXPECT_EQ(work.colour, 0x00112233u);
                            fans.push_back(screen_places(points, work));
                            return fan_result;
                        }};

    ScreenQuadTest() {
        auto state = slot->write<race::PlainCell::StateWords>();
        // Seven differs from the pass the quad is drawn in, so a 0 shows that the draw wrote the
        // word and a 7 that it never got that far.
        state->set_u32(screen_quad::draw_pass, 7);
    }
    // The arguments go left, right, top, bottom. The colour is fixed because the fan step expects
    // exactly this one; call this before draw().
    void rectangle(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        auto clip = slot->write<race::PlainCell::ClipWords>();
        clip->set_u32(screen_quad::left, static_cast<std::uint32_t>(x0));
        clip->set_u32(screen_quad::right, static_cast<std::uint32_t>(x1));
        clip->set_u32(screen_quad::top, static_cast<std::uint32_t>(y0));
        clip->set_u32(screen_quad::bottom, static_cast<std::uint32_t>(y1));
        clip->set_u32(screen_quad::colour, 0x00112233);
    }
    std::uint32_t pass() { return slot->read<race::PlainCell::StateWords>()->u32(screen_quad::draw_pass); }
    Status draw() { return draw_screen_quad(*s.points, s.work, s.view(), *slot, constants, steps); }
};

TEST_F(ScreenQuadTest, TheSlotsRectangleIsClippedAndDrawnInPassZeroWithoutTheDepthStates) {
    rectangle(40, 130, 20, 40);
    // A leftover colour in the entry, so that the 0 checked below must have been written by the
    // draw.
    s.points->set_u32(entry_at(2) + layout::colour, 0xDEADBEEF);
    ASSERT_TRUE(draw().ok());
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_EQ(fans[0], (std::vector<std::array<float, 2>>{{40, 20}, {100, 20}, {100, 40}, {40, 40}}));
    EXPECT_EQ(passes_in_fan, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(depth, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.work.colour, 0xFFFFFFu);
    EXPECT_EQ(s.work.quad[3].depth, 4096.0f);
    EXPECT_EQ(s.points->u32(entry_at(2) + layout::colour), 0u);
    EXPECT_EQ(s.points->u32(entry_at(1) + layout::point_number), 0xFFFFFFFFu);
}

TEST_F(ScreenQuadTest, ARectangleClippedAwayDrawsNothingButStillRestoresTheColour) {
    // Left of 120 against a view that ends at 100: nothing remains after clipping.
    rectangle(120, 200, 20, 40);
    ASSERT_TRUE(draw().ok());
    EXPECT_TRUE(fans.empty());
    EXPECT_TRUE(depth.empty());
    // The slot's pass is touched only when there is something to draw, whereas the work's colour
    // ends at 0xFFFFFF either way.
    EXPECT_EQ(pass(), 7u);
    EXPECT_EQ(s.work.colour, 0xFFFFFFu);
}

TEST_F(ScreenQuadTest, AFanErrorIsPassedOnWithTheColourRestored) {
    rectangle(10, 20, 10, 20);
    fan_result = Error::bad_input("no room for a fan");
    const Status drawn = draw();
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, "no room for a fan");
    // Only the colour is checked after a failed fan; the test says nothing of the depth states or
    // the pass.
    EXPECT_EQ(s.work.colour, 0xFFFFFFu);
}

TEST(FaceOffScreen, OnlyFacesWhollyBeyondOneEdgeAreLeftOut) {
    const EdgeRectangle rect{0, 100, 0, 200};  // top, bottom, left, right
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Each vertex is depth, x, y. Above the top means a y below 0, and beyond the right an x
        // over 200.
        std::vector<ProjectedVertex> vertices;
        bool off;
        const char* why;
    };
    // A face is left out only if one single edge has all its vertices beyond it. In the fourth
    // case the first vertex is left but not above and the second above but not left, so neither
    // edge has all three. A NaN compares false with everything and so never counts as beyond; the
    // last case is the same face with 30 in its place.
    const Case cases[] = {
        {{{5000, 10, -1}, {5000, 20, -5}, {5000, 30, -2}}, true, "all above the top"},
        {{{5000, 10, -1}, {5000, 20, 0}, {5000, 30, -2}}, false, "y = top is not above"},
        {{{5000, 10, -1}, {4095, 20, -5}, {5000, 30, -2}}, false, "a vertex at depth 4095"},
        {{{5000, -10, 50}, {5000, 20, -5}, {5000, -30, -2}}, false, "above and left, not one edge"},
        {{{5000, 210, 50}, {5000, 220, 60}, {5000, 201, 70}, {5000, 300, 80}}, true, "all right"},
        {{{5000, 10, 101}, {5000, 20, 150}, {5000, nan, 120}}, false, "a NaN"},
        {{{5000, 10, 101}, {5000, 20, 150}, {5000, 30, 120}}, true, "all below"},
    };
    for (const Case& c : cases) EXPECT_EQ(face_off_screen(c.vertices, rect), c.off) << c.why;
}

TEST(FacePointSlots, ATriangleGivesThreePairsAndFourSlots) {
    // The -1 for the fourth point marks a triangle. Slots wrap at 0x1000, so from 0xFFE they run
    // 0xFFE, 0xFFF, 0, 1, and the fourth is filled in although only three count.
    const PointSlots tri = face_point_slots(0xFFE, 7, 8, 9, -1);
    EXPECT_EQ(tri.slots, (std::array<std::uint32_t, 4>{0xFFE, 0xFFF, 0, 1}));
    EXPECT_EQ(tri.count, 3u);
    // The pair keeps the slot number before wrapping: 0xFFE + 2 = 0x1000 here, where slots[2]
    // holds 0.
    EXPECT_EQ(tri.pairs[2], (std::array<std::uint32_t, 2>{9, 0x1000}));
    EXPECT_EQ(face_point_slots(4, 1, 2, 3, 5).count, 4u);
}

}  // namespace
}  // namespace zelk::scene
