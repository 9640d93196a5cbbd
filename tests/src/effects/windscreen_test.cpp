/*
 * Drives the shadow pass and what hangs on it: the marks quad, the plane quad, the windscreen's
 * drops and flakes, and the small bat-and-ball game. Tests place records straight into the session
 * block, run one frame or one step, and read back live words, pending bytes and recorded fans.
 * Spawning depends on the time in now_copy against the last spawn time, so tests move that time on
 * when they want another spawn. Several parts change the x87 rounding mode while they work, and
 * the tests check that each way out restores it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "effects/windscreen/draw_shadow.hpp"
#include "effects/windscreen/drops.hpp"
#include "effects/windscreen/flakes.hpp"
#include "effects/windscreen/marks_quad.hpp"
#include "effects/windscreen/pong.hpp"
#include "physics/rotate_point_ext.hpp"
#include "weather_fixture.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using test::WeatherTest;

// The shadow pass over the weather's session: the camera at the origin looks along +z, nothing of
// the windscreen spawns until a test asks for it.
class Windscreen : public WeatherTest {
  protected:
    // The last spawn times are not reached through the session block, so a new session does not
    // reset them. Zeroing them here keeps one test's spawn times from deciding whether a spawn is
    // due in the next.
    void SetUp() override {
        WeatherTest::SetUp();
        ev.emplace(view());
        last_drop_spawn_time() = 0;
        last_flake_spawn_time() = 0;
    }
    // Tests get a new view on each call, so a switch or near value they set on one does not carry
    // over to the next.
    ShadowView shadow() {
        ShadowView s{*ev};
        s.windscreen_switch = 1;
        s.rotate_point = scene::rotate_point_ext;
        return s;
    }
    // The three coordinates are stored as consecutive 32-bit words; the cast keeps the bit pattern
    // of a negative one.
    void set_point(std::size_t at, const std::array<std::int32_t, 3>& p) {
        for (std::size_t k = 0; k < 3; ++k) set_word(at + 4 * k, static_cast<std::uint32_t>(p[k]));
    }
    // A plane 5000 ahead that faces the camera (U along x, V along y, N toward the camera).
    void facing_plane() {
        set_point(ms::plane_origin, {0, 0, 5000});
        set_point(ms::plane_end_a, {2048, 0, 5000});
        set_point(ms::plane_end_b, {0, 1024, 5000});
    }
    // The whole slot is cleared before its fields are set, so nothing from an earlier drop in that
    // slot can affect the test. Coordinates are kept as the bits of a float in word slots.
    void drop_at(std::size_t n, float x, float y, std::uint32_t kind = 0) {
        auto drops = block().drops.write();
        std::uint32_t* slot = drop_slot(*drops, n);
        std::fill_n(slot, drop_word::words, 0u);
        slot[drop_word::live] = 1;
        slot[drop_word::kind] = kind;
        slot[drop_word::x] = std::bit_cast<std::uint32_t>(x);
        slot[drop_word::y] = std::bit_cast<std::uint32_t>(y);
    }
    std::uint32_t drop_live(std::size_t n) { return drop_slot(*block().drops.write(), n)[drop_word::live]; }
    std::size_t live_drops() {
        std::size_t count = 0;
        for (std::size_t n = 0; n < marks::windscreen_slots; ++n) count += drop_live(n) == 1;
        return count;
    }
    // The drops' plane: the windscreen's x along x and y along y, at depth z.
    void drops_plane(float z) {
        auto w = block().windscreen.write();
        w->o = {0, 0, z};
        w->a = {1, 0, 0};
        w->b = {0, 1, 0};
        w->sx = w->sy = 1.0f;
    }
    // Flake records are raw bytes, so fields are copied in and out at their offsets instead of
    // through typed pointers. The age is given by the caller, which lets a test start close to the
    // end of a flake's life.
    void flake_at(std::size_t n, float x, float y, std::int32_t age) {
        auto flakes = block().flakes.write();
        std::uint8_t* slot = flakes->records.data() + flake_at::bytes * n;
        std::memset(slot, 0, flake_at::bytes);
        const std::int32_t live = 1;
        std::memcpy(slot + flake_at::x, &x, 4);
        std::memcpy(slot + flake_at::y, &y, 4);
        std::memcpy(slot + flake_at::live, &live, 4);
        std::memcpy(slot + flake_at::age, &age, 4);
    }
    std::int32_t flake_live(std::size_t n) {
        std::int32_t live = 0;
        std::memcpy(&live, block().flakes.read()->records.data() + flake_at::bytes * n + flake_at::live, 4);
        return live;
    }
    std::optional<EffectsView> ev;
};

// Comparing texts makes a failed check show which refusal came instead, or ok if there was none.
std::string refusal(const Status& s) {
    return s.ok() ? std::string("ok") : s.error().text;
}

// --- The marks quad ---

// A shadow quad 1000 ahead, flat in x and y, a half width of 10 and a length of 20.
class MarksQuadDraw : public Windscreen {
  protected:
    void SetUp() override {
        Windscreen::SetUp();
        auto q = block().shadow_quad.write();
        q->corner_index = 3;
        q->edge_a = {1, 0, 0};
        q->edge_b = {0, 1, 0};
        q->centre = {0, 0, 1000};
        q->width_scale = 10;
        q->length_scale = 20;
        q->threshold = 100.0f;
        auto cells = block().cells.write();
        // Row 3 gets the words 16, 32, up to 128, which are four (u, v) pairs. With the cell scale
        // of 0.5 they come out as (8, 16), (24, 32), (40, 48) and (56, 64), all different, so a
        // swapped corner shows.
        for (std::uint16_t k = 0; k < 8; ++k) cells->corners[marks::corner_row_words * 3 + k] = static_cast<std::uint16_t>(16 * (k + 1));
        cells->cell_scale = 0.5f;
    }
    Status draw() {
        return draw_marks_quad(shadow(), {block().shadow_quad, marks::shadow_constants, 0.0f, shadow_turn_value}, true,
                               block());
    }
};

TEST_F(MarksQuadDraw, AnUndrawnQuadNeedsNoSettingsAndABadCornerIsRefusedBeforeThem) {
    // With no settings handed over, the text that comes back reveals the order of the checks. The
    // no-corner value returns ok at once, 256 is refused as a corner, and 255, the last valid one,
    // gets as far as the missing settings.
    block().handover.write()->handed = 0;
    block().shadow_quad.write()->corner_index = marks::no_quad_corner;
    EXPECT_TRUE(draw().ok());
    block().shadow_quad.write()->corner_index = 256;
    EXPECT_EQ(refusal(draw()), shadow_corner_past);
    block().shadow_quad.write()->corner_index = 255;
    EXPECT_EQ(refusal(draw()), "no marks settings");
    EXPECT_EQ(fans(), 0u);
}

TEST_F(MarksQuadDraw, TheTurnLawChangesAtTheThresholdByBitPatterns) {
    struct Case {
        float value, threshold, expected;
    };
    // Below: e * 2 + 1; above: (e - t) * 3 + 5.
    const Case cases[] = {
        {1.0f, 4.0f, 3.0f},     // below
        {4.0f, 4.0f, 5.0f},     // equal takes the above law
        {-2.0f, -1.0f, 2.0f},   // numerically below, but its bit pattern is not
        {-0.5f, -1.0f, 0.0f},   // -0.5 is below -1.0 as bit patterns: -0.5 * 2 + 1
    };
    // For -2.0 against -1.0 the patterns are 0xC0000000 and 0xBF800000, so -2.0 counts as above:
    // (-2 + 1) * 3 + 5 = 2. For -0.5 the pattern 0xBF000000 is the smaller, which selects the law
    // for below. An ordinary float comparison would swap both cases.
    for (const Case& c : cases) {
        {
            auto q = block().shadow_quad.write();
            q->threshold = c.threshold;
            q->rate_below = 2;
            q->offset_below = 1;
            q->rate_above = 3;
            q->offset_above = 5;
        }
        set_f32(ms::shadow_turn, c.value);
        const auto angle = marks_turn_angle(*block().shadow_quad.read(), shadow_turn_value, block());
        ASSERT_TRUE(angle.ok());
        EXPECT_EQ(x87::f80_to_f64(*angle), c.expected) << c.value << " against " << c.threshold;
    }
}

TEST_F(MarksQuadDraw, AnAngleOf2To63IsRefusedAndAnInfiniteOnePassesTheCheck) {
    {
        auto q = block().shadow_quad.write();
        q->rate_above = 1;
        q->threshold = 0;
    }
    // 9.3e18 lies just above 2^63, about 9.22e18, beyond the operands that fsincos reduces.
    // Infinity is no such range case: the instruction answers it with a NaN, so the check lets it
    // through.
    set_f32(ms::shadow_turn, 9.3e18f);
    EXPECT_EQ(refusal(check_marks_quad(block().shadow_quad, shadow_turn_value, block())), angle_fsincos_refuses);
    EXPECT_EQ(refusal(draw()), angle_fsincos_refuses);
    set_f32(ms::shadow_turn, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(check_marks_quad(block().shadow_quad, shadow_turn_value, block()).ok());
}

TEST_F(MarksQuadDraw, AQuadDrawsOneFanOfItsCornersShadeAndTexture) {
    ev->view_matrix = {};
    for (int k = 0; k < 4; ++k) ev->view_matrix.at(k, k) = 1.0f;
    // A value the quad's code would not produce by itself is put in each vertex beforehand, to
    // show that drawing leaves this field alone.
    for (auto& v : drawn().fan) v.rhw = 7.0f;
    ShadowView s = shadow();
    // Each colour byte becomes 127 plus half of it rounded up: 0x80 gives 191 (BF), 0xFF gives 255
    // and 0x00 gives 127 (7F), hence 0xFFBFFF7F in the vertices.
    s.shade = 0x0080FF00;
    ASSERT_TRUE(draw_marks_quad(s, {block().shadow_quad, marks::shadow_constants, 0.0f, shadow_turn_value}, true, block())
                    .ok());
    ASSERT_EQ(fans(), 1u);
    const auto& v = drawn().drawing.vertices;
    ASSERT_GE(v.size(), 4u);
    // Vertices 0..3 take corners T3, T2, T0, T1 of entry 3 ((16, 32), (48, 64), ...) times 0.5.
    const float expected_u[4] = {56, 40, 8, 24}, expected_v[4] = {64, 48, 16, 32};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].u, expected_u[i]) << i;
        EXPECT_EQ(v[i].v, expected_v[i]) << i;
        EXPECT_EQ(v[i].diffuse, 0xFFBFFF7Fu);
        EXPECT_EQ(v[i].rhw, 7.0f) << "the reciprocal depth keeps what the block held";
    }
    // The width lies along x about the screen centre; A = C x B turns it to -x, so corner 0
    // (centre - A) lies right of corner 1.
    EXPECT_EQ(v[0].x, 640.0f - v[1].x);
    EXPECT_GT(v[0].x, v[1].x);
}

TEST_F(MarksQuadDraw, ACornerAtTheNearValueDrawsNothing) {
    ShadowView s = shadow();
    // The near value equals the quad's depth of 1000, so a corner exactly at the limit already
    // counts as too near. The quad is left out without an error.
    s.near_value = 1000.0f;
    EXPECT_TRUE(draw_marks_quad(s, {block().shadow_quad, marks::shadow_constants, 0.0f, shadow_turn_value}, true, block())
                    .ok());
    EXPECT_EQ(fans(), 0u);
}

TEST(MarksShade, EachColourByteBecomes127AndHalfItRoundedUp) {
    EXPECT_EQ(marks_shade(0x00808080), 0xFFBFBFBFu);
    EXPECT_EQ(marks_shade(0x00FFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(marks_shade(0x00000000), 0xFF7F7F7Fu);
    // Bytes 1, 2 and 3 have rounded-up halves of 1, 1 and 2, which give 128, 128 and 129.
    EXPECT_EQ(marks_shade(0xAA010203), 0xFF808081u) << "the alpha byte given is not read";
}

// --- The plane pass ---

TEST(PlaneFrame, PointsTwoThousandAndOneThousandApartGiveExtentsOfOne) {
    marks::PlaneFrame plane;
    (void)lay_plane(plane, {{{0, 0, 0}, {2048, 0, 0}, {0, 1024, 0}}}, {2048.0f, 1024.0f});
    // An extent is the length of an edge over the given size: 2048 / 2048 along u and 1024 / 1024
    // along v. The point (3, 4) of the plane then lies at those same coordinates in space.
    EXPECT_EQ(plane.extent_u, 1.0f);
    EXPECT_EQ(plane.extent_v, 1.0f);
    EXPECT_EQ(plane.u, (marks::Point3f{1, 0, 0}));
    const marks::Point3f p = plane_point(plane, 3, 4);
    EXPECT_EQ(p, (marks::Point3f{3, 4, 0}));
}

TEST_F(Windscreen, APlaneQuadOnlyWhenThePlaneFacesAndTheViewShowsTheWindscreen) {
    facing_plane();
    block().shadow_words.write()->plane_corner = 0;
    ASSERT_TRUE(draw_shadow(*session, shadow()).ok());
    EXPECT_EQ(fans(), 1u) << "the plane quad";
    // The sign of the facing value tells the two sides apart: it is negative when the plane faces
    // the camera.
    EXPECT_TRUE(std::signbit(block().windscreen.read()->facing));

    clear_drawing();
    ShadowView hidden = shadow();
    hidden.windscreen_switch = 0;
    ASSERT_TRUE(draw_shadow(*session, hidden).ok());
    EXPECT_EQ(fans(), 0u);

    // The plane turned away: A and B swapped.
    set_point(ms::plane_end_a, {0, 1024, 5000});
    set_point(ms::plane_end_b, {2048, 0, 5000});
    ASSERT_TRUE(draw_shadow(*session, shadow()).ok());
    EXPECT_EQ(fans(), 0u);

    facing_plane();
    ShadowView nearer = shadow();
    nearer.near_value = 5000.0f;
    ASSERT_TRUE(draw_shadow(*session, nearer).ok());
    EXPECT_EQ(fans(), 0u) << "a corner at the near value suppresses the plane quad";

    block().shadow_words.write()->plane_corner = 256;
    EXPECT_EQ(refusal(draw_shadow(*session, shadow())), plane_corner_past);
    EXPECT_EQ(fans(), 0u);
}

TEST_F(Windscreen, ADropsAmountOfPositiveZeroSkipsTheDropsFrameAndNegativeZeroRunsIt) {
    facing_plane();
    // The bad kind serves as a probe: a refusal means the drops frame ran, an ok status means it
    // was skipped.
    drop_at(0, 10, 10, 9);  // a kind past 7: the drops frame refuses whenever it runs
    set_word(ms::drops_amount, 0);
    block().windscreen.write()->amount_factor = 1.0f;
    EXPECT_TRUE(draw_plane(*session, shadow()).ok());
    // 0 * -1 is -0.0, whose sign bit is set. The skip looks for positive zero alone, so this
    // amount runs the frame although it equals zero as a number.
    block().windscreen.write()->amount_factor = -1.0f;
    EXPECT_EQ(refusal(draw_plane(*session, shadow())), drop_kind_past);
}

// --- The drops ---

TEST(DropSpawnGrid, SpawnsKeepTheirTenMillisecondGridAcrossShortGaps) {
    std::uint32_t last = 0;
    struct Step {
        std::uint32_t now;
        bool due;
        std::uint32_t last;
    };
    // At 15 the last time moves from 0 to 10, not to 15, and at 27 on to 20. At 29 just 9 ms have
    // passed, so nothing is due. After the long gap to 170 the grid is given up and restarts at
    // the present time.
    const Step steps[] = {{15, true, 10}, {27, true, 20}, {29, false, 20}, {170, true, 170}};
    for (const Step& s : steps) {
        EXPECT_EQ(spawn_due(last, s.now), s.due) << s.now;
        EXPECT_EQ(last, s.last) << s.now;
    }
}

TEST_F(Windscreen, DropsOffTheWindscreenOrUnderTheMaskGo) {
    block().frame.write()->running_copy = 0;
    drops_plane(5000);
    // Positions are rounded before the edge test: 2047.4 becomes 2047 and stays on the 2048-wide
    // windscreen, while 2047.6 becomes 2048 and goes. The height of 1024 works the same way.
    const struct {
        float x, y;
        bool stays;
    } cases[] = {{2047.4f, 10, true}, {2047.6f, 10, false}, {10, 1023.6f, false}, {-1.0f, 10, false},
                 {10, -1.0f, false},  {10, 1023.4f, true}, {100, 100, false}};
    // Mask cells are 8 units wide and 256 to a row: 100 / 8 gives 12 for both the column and the
    // row.
    block().stage_mask.write()->at(12 * 256 + 12) = 1;  // the cell of (100, 100)
    for (std::size_t n = 0; n < std::size(cases); ++n) drop_at(n, cases[n].x, cases[n].y);
    ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
    for (std::size_t n = 0; n < std::size(cases); ++n)
        EXPECT_EQ(drop_live(n), cases[n].stays ? 1u : 0u) << cases[n].x << ", " << cases[n].y;
    // The count takes in the drops found live by this frame, including those it then removed, so
    // all seven are in it.
    EXPECT_EQ(block().windscreen.read()->live_count, std::size(cases));
}

TEST_F(Windscreen, SixtyThreeDropsWaitForThePlanePassAndTheSixtyFourthDrawsTheBatch) {
    block().frame.write()->running_copy = 0;
    drops_plane(5000);
    for (std::size_t n = 0; n < 63; ++n) drop_at(n, static_cast<float>(16 * n), 100);
    ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
    // A drop takes 6 vertices of 32 bytes, 192 in all, and 63 * 192 = 12096 bytes wait in the
    // buffer.
    EXPECT_EQ(block().windscreen.read()->pending, 12096u);
    EXPECT_EQ(fans(), 0u);
    drop_at(63, 1100, 100);
    // No plane pass has drawn the first 63, so their bytes are dropped here; otherwise the second
    // frame would add to them and the batch would fill early.
    block().windscreen.write()->pending = 0;
    ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
    EXPECT_EQ(block().windscreen.read()->pending, 0u);
    EXPECT_EQ(fans(), 4u * 64u) << "four triangles a drop";
}

TEST_F(Windscreen, ADropAtDepth4096IsDrawnAndOneJustNearerIsNot) {
    block().frame.write()->running_copy = 0;
    drop_at(0, 0, 1024 - 1);
    // The two depths are neighbouring floats, so the limit is pinned exactly: 4096 itself is still
    // drawn and adds one drop's 192 bytes.
    for (const auto& [z, pending] : {std::pair{4096.0f, 192u}, std::pair{x87::next_down(4096.0f), 0u}}) {
        drops_plane(z);
        block().windscreen.write()->height = 1023;  // the drop's y lands on the plane's origin row
        block().windscreen.write()->pending = 0;
        ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
        EXPECT_EQ(block().windscreen.read()->pending, pending) << z;
    }
}

TEST_F(Windscreen, AFullWindscreenMovesTheCursor32SlotsAndMakesNoDrop) {
    for (std::size_t n = 0; n < marks::windscreen_slots; ++n) drop_at(n, 1, 1);
    // The cursor counts 48 to a slot, so slot 100 is 48 * 100. The search gives up after 32 taken
    // slots and leaves the cursor at slot 132, where the next search goes on.
    block().windscreen.write()->drop_cursor = 48 * 100;
    ASSERT_TRUE(new_windscreen_drop(block()).ok());
    EXPECT_EQ(block().windscreen.read()->drop_cursor, 48u * 132u);
    EXPECT_EQ(live_drops(), marks::windscreen_slots);
    // A cursor must lie on the start of a slot, which 47 does not. 0x18000 is 48 * 2048, a
    // multiple of 48 but past the slots, and is refused as well.
    block().windscreen.write()->drop_cursor = 47;
    EXPECT_EQ(refusal(new_windscreen_drop(block())), drop_cursor_off);
    block().windscreen.write()->drop_cursor = 0x18000;
    EXPECT_EQ(refusal(new_windscreen_drop(block())), drop_cursor_off);
}

// The spawning's amount made plain: angle 0, so the amount is -(drops amount * forward) * factor.
class DropSpawning : public Windscreen {
  protected:
    void SetUp() override {
        Windscreen::SetUp();
        *block().angle_c.write() = 0;
        // The last spawn time is 0, so a present time of 1000 makes a spawn due.
        block().frame.write()->now_copy = 1000;
    }
    // With the phase and angle at 0 and forward at -1, the spawn amount comes out equal to the
    // argument: -(a * -1) * 1 = a.
    void amount(float a) {
        auto w = block().windscreen.write();
        w->phase = 0;
        w->drops_amount = a;
        w->forward = -1.0f;
        w->spawn_factor = 1.0f;
        w->spawn_threshold = 0.5f;
        w->fraction_scale = 65536.0f;
    }
    // The seed the fraction draws after n whole drops, from seed s.
    static std::uint32_t fraction_seed(std::uint32_t s, int n) {
        // Each whole drop advances the seed once and the fraction's draw once more, so the loop
        // makes n + 1 steps. It has to stay in line with the number of draws a new drop makes.
        for (int k = 0; k <= n; ++k) s = s * 157u + 71u;
        return s;
    }
};

TEST_F(DropSpawning, WholeDropsAndTheFractionsChance) {
    // A seed whose fraction draw lies at or below 0.25 * 65536 makes a third drop; one above does not.
    for (std::uint32_t seed = 0;; ++seed) {
        // The draw is bits 8 to 23 of the seed, from 0 to 65535, compared with 0.25 * 65536 =
        // 16384. Searching for a suitable seed makes the outcome of the chance certain.
        const std::uint32_t draw = (fraction_seed(seed, 2) >> 8) & 0xFFFF;
        if (draw > 16384) continue;
        block().handover.write()->marks_seed = static_cast<std::int32_t>(seed);
        break;
    }
    amount(2.25f);
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_EQ(live_drops(), 3u);
    EXPECT_EQ(block().windscreen.read()->spawn_amount, 2.25f);

    for (std::uint32_t seed = 0;; ++seed) {
        const std::uint32_t draw = (fraction_seed(seed, 2) >> 8) & 0xFFFF;
        if (draw <= 16384) continue;
        block().handover.write()->marks_seed = static_cast<std::int32_t>(seed);
        break;
    }
    // The time must move on or no spawn would be due. The second call then adds the two whole
    // drops and no third, which takes the count from 3 to 5.
    block().frame.write()->now_copy = 2000;
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_EQ(live_drops(), 5u);
}

TEST_F(DropSpawning, ManyDropsAreHeldAt128AndNoneBelowTheThresholdOrForNaN) {
    amount(200.0f);
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_GE(live_drops(), 128u);
    EXPECT_LE(live_drops(), 129u) << "128 whole drops and at most the fraction's one";
    const std::size_t before = live_drops();
    // The largest float below the threshold is already too little, and the stored comparison word
    // 0x100 records it as below. A NaN amount spawns nothing either.
    amount(std::nextafter(0.5f, 0.0f));
    block().frame.write()->now_copy = 2000;
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_EQ(block().shadow_words.read()->comparison, 0x100);
    amount(std::numeric_limits<float>::quiet_NaN());
    block().frame.write()->now_copy = 3000;
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_EQ(live_drops(), before);
}

TEST_F(DropSpawning, ALiveCountAtTheLimitStopsSpawning) {
    // The running frame clears the forward factor: the amount comes from the sine, near 3.
    amount(3.0f);
    *block().angle_c.write() = 1.5707964f;
    drops_plane(5000);
    drop_at(0, 10, 10);
    set_word(ms::drop_limit, 1);
    ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
    EXPECT_EQ(live_drops(), 1u);
    set_word(ms::drop_limit, 2);
    block().frame.write()->now_copy = 2000;
    ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
    // An amount near 3 may be cut down to 2 whole drops, since the sine is not exactly 1 and the
    // spawning rounds toward zero. One drop was there, so at least 3 is the count that is sure.
    EXPECT_GE(live_drops(), 3u);
}

TEST_F(DropSpawning, TheSpawningRunsTowardZeroAndEveryWayOutPutsTheWordBack) {
    const std::uint16_t word = x87::control_word();
    const std::uint32_t directed = x87::directed_threads.load();
    amount(1.0f);
    ASSERT_TRUE(windscreen_drops_spawn(block()).ok());
    EXPECT_EQ(x87::control_word(), word);
    // A cursor off the slot grid makes the refusal happen inside the spawning, after the rounding
    // mode has been changed. The present time moves on before each call, as otherwise the call
    // would return early and test nothing.
    block().windscreen.write()->drop_cursor = 5;
    block().frame.write()->now_copy = 2000;
    EXPECT_EQ(refusal(windscreen_drops_spawn(block())), drop_cursor_off);
    EXPECT_EQ(x87::control_word(), word);
    block().frame.write()->now_copy = 3000;
    {
        // Holding the write borrow makes the spawning's own borrow panic. The control word and the
        // count of directed threads must then be restored by unwinding.
        const auto held = block().windscreen.write();
        EXPECT_THROW((void)windscreen_drops_spawn(block()), Panic) << "a borrow conflict unwinds";
    }
    EXPECT_EQ(x87::control_word(), word);
    EXPECT_EQ(x87::directed_threads.load(), directed);
}

TEST_F(Windscreen, ASweepTestsTheMaskValuesOfThePositionsPassed) {
    {
        auto w = block().windscreen.write();
        w->last_swept = 10;
        w->generator = 1000;
        // Position p gets the value 0x100 | p, so position 10 holds 0x10A, which matches a mask
        // byte of 10.
        for (std::uint32_t p = 0; p < 256; ++p) w->sweep_values[p] = 0x100 | p;
    }
    block().shapes.write()->step_index = 13;
    // Drops in cells whose first mask holds 10, 12 and 13; the sweep from 10 to 13 tests the
    // values of positions 10, 11 and 12.
    const std::pair<std::uint32_t, std::uint8_t> cells[] = {{0, 10}, {1, 12}, {2, 13}};
    for (const auto& [n, value] : cells) {
        drop_at(n, static_cast<float>(8 * n), 0);
        block().mask_store.write()->masks[0][n] = value;
    }
    // The sweep covers positions from the last swept one up to, but not including, the step index.
    // Byte 13 is therefore left for the next sweep, which starts at 13, so no position is tested
    // twice or missed.
    ASSERT_TRUE(sweep_drops(block()).ok());
    EXPECT_EQ(drop_live(0), 0u);
    EXPECT_EQ(drop_live(1), 0u);
    EXPECT_EQ(drop_live(2), 1u);
    EXPECT_EQ(block().windscreen.read()->last_swept, 13u);
    EXPECT_EQ(block().windscreen.read()->sweep_steps, 3u);
    EXPECT_EQ(block().shapes.read()->step_index, 13u);
}

TEST_F(Windscreen, TheCarsMotionBecomesTheWindOnTheThirdFrame) {
    // The car moves 10 along x a frame at a clock rate of 1; the placement is the identity.
    {
        auto w = block().windscreen.write();
        // Blend and wind factors of 1 and no tilt let the motion pass through unchanged, so the
        // wind can be compared with the car's 10 units a frame.
        w->blend = {1, 1, 1};
        w->wind_factors = {1, 1, 1};
        w->tilt = 0;
    }
    block().frame.write()->rate = 1.0f;
    block().windscreen.write()->drops_amount = 0;  // nothing spawns
    const float expected_wind[3] = {0, 0, -10};
    for (int frame = 0; frame < 3; ++frame) {
        // The previous position is stored from the first frame on, while the wind still reads 0
        // for two frames. On the third it is -10, against the car's direction.
        set_f32(ms::motion_position, 10.0f * static_cast<float>(frame + 1));
        ASSERT_TRUE(windscreen_drops_frame(shadow(), block()).ok());
        EXPECT_EQ(block().windscreen.read()->wind_x, expected_wind[frame]) << "frame " << frame;
        EXPECT_EQ(block().windscreen.read()->previous_position[0], 10.0f * static_cast<float>(frame + 1));
    }
    EXPECT_EQ(block().windscreen.read()->relative_motion, (marks::Point3f{-10, 0, 0}));
    EXPECT_EQ(block().windscreen.read()->previous_motion, (marks::Point3f{10, 0, 0}));
}

TEST(SpawnAmount, TheSineAndCosineOfTheAngle) {
    // At angle 0 the sine's part vanishes and the amount is -(2 * -1) * 3 = 6. A NaN angle carries
    // through to the result, and the caller has to deal with it.
    EXPECT_EQ(spawn_amount(0, 2, -1, 3), 6.0f);
    EXPECT_EQ(spawn_amount(0, 2, 0, 3), 0.0f);
    EXPECT_TRUE(std::isnan(spawn_amount(std::numeric_limits<double>::quiet_NaN(), 2, 1, 1)));
}

TEST(NearestEven, TiesGoToTheEvenInteger) {
    EXPECT_EQ(nearest_even_i32(2.5), 2);
    EXPECT_EQ(nearest_even_i32(3.5), 4);
    EXPECT_EQ(nearest_even_i32(-0.5), 0);
    // A NaN or a value too large for 32 bits gives the smallest integer, which is what the x87
    // stores for a failed conversion. Callers that take the low byte of such a result get 0.
    EXPECT_EQ(nearest_even_i32(std::nan("")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(nearest_even_i32(3e9), std::numeric_limits<std::int32_t>::min());
}

// --- The flakes ---

TEST(FlakeColour, TheAlphaByteFadesWithTheAge) {
    EXPECT_EQ(flake_colour(0, 16.0f), 0xFF000000u);
    EXPECT_EQ(flake_colour(255, 1.0f), 0x00000000u);
    // The alpha is 255 minus age over scale, kept to its low byte: 255 / 1 gives 0, but 256 / 1
    // gives -1, which wraps to 0xFF. Dividing by a scale of 0 yields the smallest integer, whose
    // low byte is 0, so the alpha stays 0xFF.
    EXPECT_EQ(flake_colour(256, 1.0f), 0xFF000000u);
    EXPECT_EQ(flake_colour(16, 16.0f), 0xFE000000u);
    EXPECT_EQ(flake_colour(1, 0.0f), 0xFF000000u) << "an out-of-range quotient";
}

// Flakes on a plane that faces the camera 5000 ahead.
class WindscreenFlakes : public Windscreen {
  protected:
    void SetUp() override {
        Windscreen::SetUp();
        facing_plane();
        set_word(ms::flakes_word, 1);
        block().frame.write()->elapsed = 10;
        // The last spawn time is 0 and just 5 ms have passed, so flakes placed by a test are the
        // sole ones.
        block().frame.write()->now_copy = 5;  // no spawn is due
        auto f = block().flakes_state.write();
        f->amount_factor = 1.0f;
        f->gate_factor = 1.0f;
    }
    Status frame() { return windscreen_flakes_frame(*session, shadow()); }
};

TEST_F(WindscreenFlakes, AFlakeGoesOnceItsAgePasses3999) {
    // The age grows by the elapsed time before the test: 3990 + 10 = 4000 goes, whereas 3990 + 9 =
    // 3999 stays and is drawn.
    flake_at(0, 100, 100, 3990);
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(flake_live(0), 0);
    EXPECT_EQ(fans(), 0u);
    flake_at(0, 100, 100, 3990);
    block().frame.write()->elapsed = 9;
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(flake_live(0), 1);
    EXPECT_EQ(fans(), 1u);
}

TEST_F(WindscreenFlakes, AFlakeWhoseFirstCornerLiesAt4096IsNotDrawn) {
    block().frame.write()->running_copy = 0;
    // The limit for flakes leaves 4096 out, unlike the one for drops, which draws at exactly that
    // depth. One unit further, the same flake appears.
    set_point(ms::plane_origin, {0, 0, 4096});
    set_point(ms::plane_end_a, {2048, 0, 4096});
    set_point(ms::plane_end_b, {0, 1024, 4096});
    flake_at(0, 100, 100, 0);
    {
        auto f = block().flakes_state.write();
        f->plane.second_factors = {};
    }
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(fans(), 0u);
    set_point(ms::plane_origin, {0, 0, 4097});
    set_point(ms::plane_end_a, {2048, 0, 4097});
    set_point(ms::plane_end_b, {0, 1024, 4097});
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(fans(), 1u);
}

TEST_F(WindscreenFlakes, AGateOfZeroSkipsTheFlakesAndANaNGateGoesOn) {
    flake_at(0, 100, 100, 0);
    block().flakes_state.write()->gate_factor = 0.5f;  // 1 * 0.5 toward the nearest: 0
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(fans(), 0u);
    // A NaN is not equal to zero under the gate's test, so it does not close the gate.
    block().flakes_state.write()->gate_factor = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(fans(), 1u);
}

TEST_F(WindscreenFlakes, TheSweepTestsTheSecondMaskOnlyWithTwoShapes) {
    block().windscreen.write()->last_swept = 0;
    {
        auto shapes = block().shapes.write();
        shapes->step_index = 1;
        shapes->step_table[0] = 7;
        shapes->set_count = 1;
    }
    {
        auto store = block().mask_store.write();
        store->masks[0].assign(store->masks[0].size(), 0);
        store->masks[1].assign(store->masks[1].size(), 0);
        // The value swept at position 0 is 7 and stands in the second mask alone, so the flake can
        // go just when that mask is looked at.
        store->masks[1][0] = 7;
    }
    flake_at(0, 0, 0, 0);
    ASSERT_TRUE(sweep_flakes(block()).ok());
    EXPECT_EQ(flake_live(0), 1);
    EXPECT_EQ(block().windscreen.read()->last_swept, 1u);
    // The first sweep moved the mark to 1; without this reset position 0 would not be tested again
    // and the flake would stay whatever the shape count.
    block().windscreen.write()->last_swept = 0;
    block().shapes.write()->set_count = 2;
    ASSERT_TRUE(sweep_flakes(block()).ok());
    EXPECT_EQ(flake_live(0), 0);
}

TEST_F(WindscreenFlakes, ABadCursorIsRefusedAndTheWordIsPutBack) {
    const std::uint16_t word = x87::control_word();
    block().flakes_state.write()->cursor = 61;
    EXPECT_EQ(refusal(new_windscreen_flake(block(), 0)), flake_cursor_off);
    // Through the frame's spawning, toward zero.
    {
        auto f = block().flakes_state.write();
        // A threshold this low lets the spawn amount through whatever it is, so the frame is sure
        // to reach the bad cursor.
        f->spawn_threshold = -1e9f;
        f->cursor = 0x1E000;
    }
    block().frame.write()->now_copy = 1000;
    EXPECT_EQ(refusal(frame()), flake_cursor_off);
    EXPECT_EQ(x87::control_word(), word);
    // A borrow conflict inside the flakes' loop unwinds through the guard.
    const std::uint32_t directed = x87::directed_threads.load();
    block().flakes_state.write()->cursor = 0;
    // The cursor is good again and no spawn is due, so the frame gets past the spawning and meets
    // the held borrow in the flakes' loop.
    block().frame.write()->now_copy = 5;
    {
        const auto held = block().flakes.read();
        EXPECT_THROW((void)frame(), Panic);
    }
    EXPECT_EQ(x87::control_word(), word);
    EXPECT_EQ(x87::directed_threads.load(), directed);
}

// --- The windscreen game ---

TEST(Pong, AResetPutsBallAndBatAtTheirStartsWithFiveStepsAndNoReturns) {
    marks::PongState s;
    s.steps_per_frame = 41;
    s.returns = 9;
    // Loading and storing a signalling NaN through the x87 sets its quiet bit, 0x00400000. A reset
    // that merely copied the bytes would leave that bit clear.
    s.start[0] = {std::numeric_limits<float>::signaling_NaN(), 2};
    pong(s);
    EXPECT_EQ(s.steps_per_frame, 5);
    EXPECT_EQ(s.returns, 0);
    EXPECT_TRUE(std::isnan(s.ball[0]));
    EXPECT_NE(std::bit_cast<std::uint32_t>(s.ball[0]) & 0x00400000u, 0u) << "stored quiet";
    EXPECT_EQ(s.bat, s.start[2]);
}

TEST(Pong, TheBatMoves32AndNeverIntoTheBall) {
    marks::PongState s;
    pong(s);
    const float y = s.bat[1];
    move_bat(s, -1);
    EXPECT_EQ(s.bat[1], y - 32);
    // The bat goes from y - 32 back to y and then to y + 32; a direction of 0 leaves it where it
    // is.
    move_bat(s, 1);
    move_bat(s, 1);
    EXPECT_EQ(s.bat[1], y + 32);
    move_bat(s, 0);
    EXPECT_EQ(s.bat[1], y + 32);
    // The ball just below the bat: a move into it is taken back.
    s.ball = {s.bat[0], s.bat[1] + s.bat_size[1] + 16};
    // This step would make the bat overlap the ball, so the move is undone and the bat keeps its
    // place.
    move_bat(s, 1);
    EXPECT_EQ(s.bat[1], y + 32);
}

TEST(Pong, EachReturnAddsFourStepsFromTheNextFrame) {
    marks::PongState s;
    pong(s);
    for (int frame = 0; frame < 3; ++frame) {
        // The ball half a unit short of the bat, stepping into it: one return, then away.
        s.ball = {s.bat[0] - s.ball_size[0] - 0.5f, s.bat[1]};
        s.ball_step = {1, 0};
        // The count is read before the step, because the return raises it by 4 for the frame
        // after. Three returns take it from 5 to 5 + 3 * 4 = 17.
        const std::int32_t steps = s.steps_per_frame;
        step_ball(s, 8.0f);
        EXPECT_EQ(s.returns, frame + 1);
        EXPECT_EQ(s.steps_per_frame, steps + 4);
        EXPECT_LT(s.ball_step[0], 0.0f) << "sent back";
    }
    EXPECT_EQ(s.steps_per_frame, 17);
}

TEST(Pong, ADirectionOfPositiveZeroIsNudgedAndNegativeZeroIsNot) {
    // Equal centres differ by +0.0 to the nearest and by -0.0 rounding down.
    const std::uint16_t word = x87::control_word();
    for (const std::uint16_t mode : {std::uint16_t{0}, std::uint16_t{0x400}}) {
        marks::PongState s;
        pong(s);
        // With these factors at 0 the direction comes from the difference of the centres alone, so
        // the sign of that zero decides whether the nudge happens.
        s.centre_factors = {0, 0, 0, 0};
        s.ball = {s.bat[0], s.bat[1] - 4};
        s.ball_step = {0, 0};
        s.steps_per_frame = 1;
        // 0x400 selects rounding down, in which x - x gives -0.0 instead of +0.0. The old word
        // goes back right after the step, so a failed assertion cannot leave the mode changed.
        x87::load_control_word(static_cast<std::uint16_t>((word & ~x87::rounding_bits) | mode));
        step_ball(s, 8.0f);
        x87::load_control_word(word);
        ASSERT_EQ(s.returns, 1);
        if (mode == 0)
            EXPECT_LT(s.direction[0], 0.0f) << "nudged";
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.direction[0]), 0x80000000u);
    }
}

class WindscreenPong : public WindscreenFlakes {
  protected:
    void SetUp() override {
        WindscreenFlakes::SetUp();
        // A gate of 0 keeps the flakes out, so the fans counted in these tests belong to the game.
        block().flakes_state.write()->gate_factor = 0.0f;
    }
    ShadowView game() {
        ShadowView s = shadow();
        s.cheat_bits = pong_cheat_bit;
        s.game_switch = 1;
        return s;
    }
};

TEST_F(WindscreenPong, DigitsMoveThePenSixtyFourEachAndAnEmptyDigitDrawsNothing) {
    marks::PongState s;
    s.pen = {256, 900};
    // A near value this far down keeps the near test from dropping any cell of a digit.
    s.near_value = -1e30f;
    for (std::uint32_t d : {1u, 2u, 3u}) ASSERT_TRUE(pong_digit(shadow(), block(), s, d).ok());
    EXPECT_EQ(s.pen[0], 256 + 192);
    const std::size_t drawn_cells = fans();
    EXPECT_GT(drawn_cells, 0u);
    // An empty digit still advances the pen by 64, so the digits after it keep their places. Digit
    // 10 lies past the table and is refused.
    s.digits[4] = {};
    ASSERT_TRUE(pong_digit(shadow(), block(), s, 4).ok());
    EXPECT_EQ(s.pen[0], 256 + 256);
    EXPECT_EQ(fans(), drawn_cells);
    EXPECT_EQ(refusal(pong_digit(shadow(), block(), s, 10)), digit_past_table);
}

TEST_F(WindscreenPong, TheGameRunsOnlyWithTheCheatAndTheSwitchAndNeedsPlayerOnesCar) {
    pong(*block().pong.write());
    ShadowView off = game();
    off.cheat_bits = 0;
    // The plain frame has neither cheat nor switch and the second has the switch alone; the ball
    // must rest at its start after both.
    EXPECT_TRUE(frame().ok());
    EXPECT_TRUE(windscreen_flakes_frame(*session, off).ok());
    EXPECT_EQ(fans(), 0u);
    EXPECT_EQ(block().pong.read()->ball, block().pong.read()->start[0]) << "the game did not run";
    const auto player_one = [&](std::uint32_t word) {
        race::blocks_store::borrow_blocks_store_mut(*session)->set_u32(race::blocks_store::word_at(race::blocks_store::car_places_word), word);
    };
    // A car word of 0 is refused once the game is due to run. With the handle base in it the same
    // frame goes ahead and moves the ball.
    player_one(0);
    EXPECT_EQ(refusal(windscreen_flakes_frame(*session, game())), player_one_car);
    player_one(race::blocks_store::car_handle_base);
    ASSERT_TRUE(windscreen_flakes_frame(*session, game()).ok());
    EXPECT_NE(block().pong.read()->ball, block().pong.read()->start[0]) << "the ball moved";
}

TEST_F(WindscreenPong, The256thReturnShowsAsZeroAndTheCountGoesOnFromThere) {
    race::blocks_store::borrow_blocks_store_mut(*session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word), race::blocks_store::car_handle_base);
    {
        auto s = block().pong.write();
        pong(*s);
        // One more return makes 256, whose low byte is 0. The best, raised from 3 to that same
        // 256, is cut in the same way and also ends at 0.
        s->returns = 255;
        s->best = 3;
        s->ball = {s->bat[0] - s->ball_size[0] - 0.5f, s->bat[1]};
        s->ball_step = {1, 0};
    }
    ASSERT_TRUE(windscreen_flakes_frame(*session, game()).ok());
    const auto s = block().pong.read();
    EXPECT_EQ(s->returns, 0);
    EXPECT_EQ(s->best, 0) << "the best of 256 keeps its low byte too";
    // The pen starts at 256 and draws two numbers of three digits, 64 each, with a gap of 32
    // between them: 256 + 192 + 32 + 192 = 672.
    EXPECT_EQ(s->pen[0], 256 + 3 * 64 + 32 + 3 * 64);
}

}  // namespace
}  // namespace zelk::effects
