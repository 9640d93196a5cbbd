/*
 * Checks the clipping of a four-cornered fan, either against a view rectangle (clip mode 1) or
 * against one boundary of a split screen (clip mode 0). The clipper works in place: it rewrites
 * the shared fan and its vertex count and returns whether the quad was culled. The fixture
 * therefore lays a fresh quad before each clip and reads the polygon back from the same buffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "effects/init_marks.hpp"
#include "weather_fixture.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using draw_calls::ScreenVertex;
using test::WeatherTest;

// A corner of a quad: its place, and colours and texture coordinates that tell it apart.
ScreenVertex corner(float x, float y, std::uint32_t n) {
    // Since u is the corner's number and v ten times that, an interpolated u tells how far along
    // an edge a crossing lies: 1.5 on edge 1-2 is its middle.
    ScreenVertex v;
    v.x = x;
    v.y = y;
    v.z = 0.5f;
    v.rhw = 1.0f;
    v.diffuse = 0x11000000u * (n + 1);
    v.specular = n;
    v.u = static_cast<float>(n);
    v.v = static_cast<float>(10 * n);
    return v;
}

class ClipQuad : public WeatherTest {
  protected:
    // Puts the count back to 4 along with the corners, because a clip before it may have left
    // another count.
    void lay(const std::array<std::array<float, 2>, 4>& at) {
        for (std::uint32_t k = 0; k < 4; ++k) drawn().fan[k] = corner(at[k][0], at[k][1], k);
        fan_vertices = 4;
    }
    // The default rectangle is given as a corner and a size, so it spans x from 100 to 300 and y
    // from 100 to 200.
    Result<bool> clip(const ViewRect& rect = {100, 100, 200, 100}) { return clip_quad(block(), drawn(), rect, fan_vertices); }
    // Returns a copy, so a polygon taken before a clip can be compared with the fan afterwards.
    std::vector<ScreenVertex> polygon() { return {drawn().fan.begin(), drawn().fan.begin() + fan_vertices}; }
    // Compares exactly, because a corner that is kept has to be carried over and not computed
    // again.
    static bool same(const ScreenVertex& a, const ScreenVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.diffuse == b.diffuse &&
               a.specular == b.specular && a.u == b.u && a.v == b.v;
    }
    // A crossing vertex: its place, its u, and the colour of corner n.
    static void expect_crossing(const ScreenVertex& v, float x, float y, float u, std::uint32_t n) {
        EXPECT_EQ(v.x, x);
        EXPECT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.u, u);
        EXPECT_EQ(v.diffuse, corner(0, 0, n).diffuse) << "corner " << n << "'s colour";
    }
    // The boundaries come in pairs with a gap between the two halves: 320 and 304 across, 240 and
    // 224 down.
    void set_split(std::uint32_t part) {
        set_word(ms::view_part, part);
        *block().clip_mode.write() = 0;
        block().screen.write()->halves = {320.0f, 304.0f, 240.0f, 224.0f};
    }
};

// A culled quad keeps its four vertices untouched and is told apart by the result alone, so the
// count must not be read as a sign that something is left to draw.
TEST_F(ClipQuad, AgainstTheViewRectangle) {
    *block().clip_mode.write() = 1;
    struct Case {
        const char* what;
        std::array<std::array<float, 2>, 4> at;
        bool culled;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"inside", {{{120, 120}, {180, 120}, {180, 180}, {120, 180}}}, false, 4},
        {"on the edges", {{{100, 100}, {300, 100}, {300, 200}, {100, 200}}}, false, 4},
        {"wholly left", {{{10, 120}, {50, 120}, {50, 180}, {10, 180}}}, true, 4},
        {"a cut corner", {{{80, 120}, {120, 120}, {120, 180}, {80, 180}}}, false, 4},
        {"across the top-left corner", {{{80, 80}, {120, 80}, {120, 120}, {80, 120}}}, false, 4},
        {"a corner cut off", {{{250, 150}, {350, 150}, {350, 250}, {250, 250}}}, false, 4},
        // Cut by all four edges: eight vertices, past the quad's four, in the recorder's fan buffer.
        {"a diamond over the rectangle", {{{200, 60}, {340, 150}, {200, 240}, {60, 150}}}, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c.at);
        const std::vector<ScreenVertex> before = polygon();
        fan_vertices = 4;
        const Result<bool> culled = clip();
        ASSERT_TRUE(culled.ok());
        EXPECT_EQ(*culled, c.culled);
        EXPECT_EQ(fan_vertices, c.count);
        // The label is turned into a string so that its text is compared and not the address of
        // the literal.
        if (std::string(c.what) == "inside" || c.culled) {
            for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(same(drawn().fan[k], before[k]));
        }
        if (!c.culled)
            for (const ScreenVertex& v : polygon()) {
                // The margin of 0.01 allows for rounding in the interpolated crossings.
                EXPECT_TRUE(v.x > 99.99f && v.x < 300.01f && v.y > 99.99f && v.y < 200.01f) << v.x << ", " << v.y;
            }
    }
}

// A crossing interpolates its place and texture coordinates but copies its colour from the corner
// where its edge starts. Edge 1-2 meets x = 300 half way, at y 170. Edge 2-3 runs from 320 to 200
// and meets it after 20 of 120, so u is 2 + 1/6.
TEST_F(ClipQuad, ACornerCrossingGivesFiveWithThePrecedingColours) {
    *block().clip_mode.write() = 1;
    // Corner 2 lies past the right edge of (100, 100)-(300, 200), and nothing else does.
    lay({{{200, 150}, {280, 150}, {320, 190}, {200, 190}}});
    ASSERT_FALSE(*clip());
    ASSERT_EQ(fan_vertices, 5u);
    const std::vector<ScreenVertex> p = polygon();
    EXPECT_TRUE(same(p[0], corner(200, 150, 0)));
    EXPECT_TRUE(same(p[1], corner(280, 150, 1)));
    expect_crossing(p[2], 300.0f, 170.0f, 1.5f, 1);  // on 1-2, corner 1's colour
    expect_crossing(p[3], 300.0f, 190.0f, 2.0f + 1.0f / 6.0f, 2);  // on 2-3, corner 2's colour
    EXPECT_TRUE(same(p[4], corner(200, 190, 3)));
}

// Here the kept corners come first and the crossings after them, still in order around the quad.
// Unlike the rectangle's crossings, each of these takes the colour of the corner that was cut off:
// corner 0 on edge 3-0, though that edge starts at corner 3.
TEST_F(ClipQuad, SplitPartTwoKeepsTheLowerCornersAndTwoCrossings) {
    set_split(2);  // keeps y >= 240
    lay({{{100, 200}, {200, 200}, {200, 280}, {100, 280}}});
    ASSERT_FALSE(*clip());
    ASSERT_EQ(fan_vertices, 4u);
    const std::vector<ScreenVertex> p = polygon();
    EXPECT_TRUE(same(p[0], corner(200, 280, 2)));
    EXPECT_TRUE(same(p[1], corner(100, 280, 3)));
    // The crossing on 3-0 at y 240 with corner 0's colour, then the one on 1-2 with corner 1's;
    // u and v half way.
    expect_crossing(p[2], 100.0f, 240.0f, 1.5f, 0);
    expect_crossing(p[3], 200.0f, 240.0f, 1.5f, 1);
    // Half way between corner 1's 10 and corner 2's 20.
    EXPECT_FLOAT_EQ(p[3].v, 15.0f);
}

// A single boundary can leave four vertices, or three when one corner alone is on the kept side.
// Parts 0 and 7 have no boundary, so a quad far larger than the screen passes whole.
TEST_F(ClipQuad, SplitPartsByTheirBoundary) {
    struct Case {
        std::uint32_t part;
        std::array<std::array<float, 2>, 4> at;
        bool culled;
        std::uint32_t count;
    };
    const Case cases[] = {
        {1, {{{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, false, 4},      // all above 224: kept
        {1, {{{10, 300}, {20, 300}, {20, 320}, {10, 320}}}, true, 4},   // all below: culled
        {3, {{{300, 10}, {310, 10}, {310, 20}, {300, 20}}}, false, 4},  // two corners right of 304
        {4, {{{300, 10}, {330, 10}, {330, 20}, {300, 20}}}, false, 4},  // two corners right of 320
        {4, {{{300, 10}, {330, 10}, {310, 20}, {300, 20}}}, false, 3},  // one corner right of 320
        {0, {{{-500, -500}, {900, -500}, {900, 900}, {-500, 900}}}, false, 4},
        {7, {{{-500, -500}, {900, -500}, {900, 900}, {-500, 900}}}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        set_split(c.part);
        lay(c.at);
        const Result<bool> culled = clip();
        ASSERT_TRUE(culled.ok());
        EXPECT_EQ(*culled, c.culled);
        EXPECT_EQ(fan_vertices, c.count);
    }
}

// Two different refusals are told apart: nothing handed over, and a handover whose settings
// pointer is null.
TEST_F(ClipQuad, RefusesWithoutItsSettings) {
    lay({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    block().handover.write()->handed = 0;
    Result<bool> r = clip();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, null_marks_settings);
    // The handover flag is set again so that the call gets as far as the null pointer.
    block().handover.write()->handed = 1;
    block().handover.write()->settings = nullptr;
    r = clip();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, no_marks_settings);
}

}  // namespace
}  // namespace zelk::effects
