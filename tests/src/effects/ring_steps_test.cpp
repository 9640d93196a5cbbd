/*
 * Puts hand-written entries into the effects ring, runs a walk, a ribbons pass or a single sprite
 * over them, and checks the entry words, refusals and recorded vertices that result. A test adds
 * an entry, overwrites the words it cares about, sets the frame's milliseconds and then steps, in
 * that order, since the step reads the clock and the ring from the shared block. Vertices gather
 * in one recorder for the whole test, so quad counts are running totals. The fog table, the fan's
 * vertex count and the effects texture are fixture state that each new RingDraw picks up.
 */
#include <gtest/gtest.h>

#include <bit>

#include "car_pass_fixture.hpp"
#include "effects/particles/ring_draw.hpp"
#include "effects/particles/ribbons.hpp"
#include "effects/particles/ring_sprites.hpp"
#include "effects/particles/ring_steps.hpp"
#include "effects/weather/effects_clock.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/scene_tables.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace rw = marks::ring_word;
using test::CarPassTest;
using test::ring_f32;

// Car 0 of a running race at (0, 0, 0) seen by the identity view, its smoke input on, and a ring
// whose entries the test writes itself; the view's fog table holds 4,096 levels.
class RingSteps : public CarPassTest {
  protected:
    void SetUp() override {
        CarPassTest::SetUp();
        set_cars(1);
        set_f32(ms::car_part(0) + ms::smoke_input, 1.0f);
        fog.length = 4096;
        // Level k holds k + 10 cut to a byte, so an expected fog byte tells which level was read:
        // level 12 gives 22.
        for (std::size_t k = 0; k < fog.levels.size(); ++k) fog.levels[k] = static_cast<std::uint8_t>(k + 10);
        block().view_close.write()->inverse_scale = 0.5f;
        fan_vertices = 4;
        auto engine = session::write(session->engine_tables);
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            engine->set_f32(engine_tables::sine_table_offset + 4 * c, test::sine_entry(c));
    }
    void set_ms(std::uint32_t ms) { block().frame.write()->elapsed = ms; }
    // A new live entry of `kind` for car 0, at `at`, with the given life.
    std::uint32_t add(std::uint32_t kind, std::array<float, 3> at, std::uint32_t life) {
        // Taking an entry does not clear it. Words not written below keep what an earlier use of
        // the same entry left, so a test that frees and adds again must reset the words it depends
        // on.
        const std::uint32_t index = *ring_entries::take_entry(block().ring);
        marks::RingEntry e = entry(index);
        e[rw::kind] = kind;
        e[rw::car_tag] = 0;
        // This handle names car 0's record. Zero is refused as an entry without a car, and a
        // handle that names no record panics.
        e[rw::car] = 0xCC000000u;
        for (std::size_t c = 0; c < 3; ++c) e[rw::pos_x + c] = std::bit_cast<std::uint32_t>(at[c]);
        // The floor lies far below the test positions, so that no entry ends by reaching it unless
        // a test moves the floor.
        e[rw::floor_y] = std::bit_cast<std::uint32_t>(-1e9f);
        e[rw::life] = life;
        e[rw::cell] = 63;
        e[rw::rgb] = 0x112233;
        EXPECT_TRUE(ring_entries::put_entry(block().ring, index, e).ok());
        return index;
    }
    // Changes one word by reading the whole entry and putting it back. A failed ASSERT returns
    // from this helper only; the calling test runs on, though it is marked as failed.
    void put(std::uint32_t index, std::size_t word, std::uint32_t value) {
        marks::RingEntry e = entry(index);
        e[word] = value;
        ASSERT_TRUE(ring_entries::put_entry(block().ring, index, e).ok());
    }
    RingDraw draw() {
        // The draw is built anew for each call, so a change to the fog length or the texture
        // counts from the next call on. The fan's vertex count is written back through it: a
        // sprite that starts with 5 leaves the fixture's count at 4.
        return RingDraw{scene.recorder(), view, {fog.borrow, fog.levels, fog.length}, 320.0f, 240.0f, 2.0f, fan_vertices,
                        engine_tables::Place::live(session->engine_tables), {}, effects_texture};
    }
    EffectsTexture effects_texture{};  // the frame's texture switch and effects texture
    Status walk() {
        const RingDraw d = draw();
        // The clock is copied out, so the read access taken for it has ended before the walk
        // begins.
        const marks::FrameState clock = *block().frame.read();
        return run_ring::walk({*session, d, static_cast<std::int32_t>(clock.elapsed), clock.spin});
    }
    Status ribbons() { return run_ribbons(*session, draw()); }
    draw_calls::DrawRecorder& drawn() { return scene.recorder(); }
    // The division drops a remainder, so a fan of five vertices still counts as one quad.
    std::size_t quads() { return drawn().drawing.vertices.size() / 4; }

    race::FogTable fog;
    test::DrawScene scene{640, 480};
};

TEST_F(RingSteps, TheRibbonsPassSetsTheRatedSwitchWhileItRains) {
    for (const std::uint32_t active : {1u, 0u}) {
        block().rain.write()->active = active;
        // The switch starts as the opposite of the expected value, so the check passes only if the
        // pass writes it, in both directions.
        block().ribbons.write()->rated_switch = static_cast<std::uint8_t>(1 - active);
        ASSERT_TRUE(ribbons().ok());
        EXPECT_EQ(block().ribbons.read()->rated_switch, active);
    }
}

TEST_F(RingSteps, AnEntryWhoseLifeEqualsTheFrameLivesOneFrameMore) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 20);
    // An entry ends only when the frame is longer than the life left. With 20 left, the first 20
    // ms frame leaves 0 and the entry stays live; the second finds 20 greater than 0 and frees it.
    set_ms(20);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(entry(i)[rw::life], 0u);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(live(), 0);
}

TEST_F(RingSteps, AFloorAtThePositionDoesNotEndTheEntry) {
    const std::uint32_t i = add(13, {0, 5, 100000}, 100);
    // The floor equals the entry's own y of 5, which pins the comparison as strict: touching the
    // floor is not enough to end an entry.
    put(i, rw::floor_y, std::bit_cast<std::uint32_t>(5.0f));
    set_ms(1);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(live(), 1);
}

TEST_F(RingSteps, WithNoMillisecondsNothingMovesButTheSpriteIsDrawn) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 100);
    put(i, rw::vel_x, std::bit_cast<std::uint32_t>(3.0f));
    // This kind keeps its alpha as an f32 from 0 to 255, and 200 becomes the 0xC8 on top of the
    // vertex colour.
    put(i, rw::alpha, std::bit_cast<std::uint32_t>(200.0f));
    set_ms(0);
    const marks::RingEntry before = entry(i);
    ASSERT_TRUE(walk().ok());
    const marks::RingEntry after = entry(i);
    EXPECT_EQ(after[rw::pos_x], before[rw::pos_x]);
    EXPECT_EQ(after[rw::life], 100u);
    ASSERT_EQ(quads(), 1u);
    // Alpha 200 over the entry's rgb; the depth 100000 takes fog byte 12 as the specular.
    EXPECT_EQ(drawn().drawing.vertices[0].diffuse, 0xC8112233u);
    // A fog level spans 8,192 units of depth, so 100000 falls in level 12, whose byte is 22. The
    // specular's top byte is then 255 - 22 = 233.
    EXPECT_EQ(drawn().drawing.vertices[0].specular, static_cast<std::uint32_t>(255 - 22) << 24);
    EXPECT_EQ(fan_vertices, 4u);
}

TEST_F(RingSteps, ADragThatWouldReverseTheVelocityStopsIt) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 10000);
    put(i, rw::vel_x, std::bit_cast<std::uint32_t>(1.0f));
    // The second velocity is negative, so the stop is checked from both sides. Unclamped, the
    // factor of -0.2 would turn 1 into -0.2 and -1 into 0.2.
    put(i, rw::vel_z, std::bit_cast<std::uint32_t>(-1.0f));
    set_ms(300);  // 1 - 1 x 0.004 x 300 < 0
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(ring_f32(entry(i), rw::vel_x), 0.0f);
    EXPECT_EQ(ring_f32(entry(i), rw::vel_z), 0.0f);
}

TEST_F(RingSteps, APackedColourLosesOneAlphaStepInTwoMilliseconds) {
    const std::uint32_t i = add(5, {0, 0, 100000}, 100);
    // A kind-5 entry holds its alpha in the top byte of a packed colour and its size as a plain
    // integer, where kinds 6 and 13 hold an f32 in one or the other. In 2 ms the alpha byte drops
    // from 0xFF to 0xFE and the size grows by 184, from 100 to 284.
    put(i, rw::alpha, 0xFF000000u);
    put(i, rw::size, 100);
    set_ms(2);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(entry(i)[rw::alpha], 0xFE000000u);
    EXPECT_EQ(static_cast<std::int32_t>(entry(i)[rw::size]), 284);
}

TEST_F(RingSteps, AnEntryInsideItsCarsBoxIsNeverPulled) {
    const std::uint32_t i = add(6, {10, 0, 10}, 1000);
    put(i, 0, 100);  // box_x
    put(i, 1, 100);  // box_z
    put(i, rw::size, std::bit_cast<std::uint32_t>(10.0f));
    put(i, rw::size_goal, 1000);
    // These two ones carry the world x and z straight into the car's frame, so the entry sits at
    // (10, 10) there, well inside the box of 100 by 100. The size goal differs from the size, so a
    // pull would show as a size other than 10.
    set_f32(ms::car_part(0) + ms::inverse_rows, 1.0f);
    set_f32(ms::car_part(0) + ms::inverse_rows + 32 + 8, 1.0f);
    set_ms(10);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(ring_f32(entry(i), rw::size), 10.0f);
}

TEST_F(RingSteps, TheWalkVisitsTheEntriesLiveWhenItBegan) {
    // Each life of 5 is shorter than the 10 ms frame, so the walk frees all three entries while it
    // is passing over them. Freeing one must not make it lose the entries that follow.
    for (int k = 0; k < 3; ++k) add(13, {0, 0, 100000}, 5);
    set_ms(10);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(live(), 0);
}

TEST_F(RingSteps, EntriesOfNoCarFail) {
    struct Case {
        std::size_t word;
        std::uint32_t value;
        std::string_view text;
    };
    // Each case spoils one word of an otherwise good entry. The two bad tags fail with different
    // texts, so they are caught by separate checks.
    const Case cases[] = {{rw::car_tag, 5, tag_no_car}, {rw::car_tag, 9792, tag_past_cars}, {rw::car, 0, entry_without_car}};
    for (const Case& c : cases) {
        const std::uint32_t i = add(13, {0, 0, 100000}, 100);
        put(i, c.word, c.value);
        const Status s = walk();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, c.text);
        // The bad entry is freed before the next case. Left in the ring, it could stop the next
        // walk before the new entry's own fault is reached.
        ASSERT_TRUE(ring_entries::free_entry(block().ring, i).ok());
    }
}

TEST_F(RingSteps, AKindWithoutARateCannotPullItsSize) {
    const std::uint32_t i = add(1, {0, 0, 100000}, 100);
    marks::RingEntry e = entry(i);
    const RingDraw d = draw();
    const run_ring::StepFrame frame{*session, d, 1, 0.0f};
    // The step is called directly so that it can be given default drift parameters, which hold no
    // rate for the pull. It must return an error rather than go on with them.
    const Result<run_ring::Outcome> r = run_ring::step_drifting(frame, i, e, 1, marks::DriftParameters{});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, pull_without_rate);
}

TEST_F(RingSteps, ACarRecordHandleThatNamesNoneIsRefused) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 100);
    // The handle is not zero, so it gets past the check for an entry without a car. The settings
    // store then refuses it with a panic, not with a Status, which is why the text is caught by
    // panic_text.
    put(i, rw::car, 0xCC000008u);
    EXPECT_EQ(test::panic_text([this] { (void)walk(); }),
              "race::effects_settings_store::car: refused: BadInput(\"a car record's handle that names none\")");
}

// The swell of a kind-1 entry behind its moving car: it grows size_add towards 65,536, which it
// never passes however long the frame; an entry in front of the car, or near it, does not swell.
TEST_F(RingSteps, AKind1SwellStopsAt65536) {
    set_f32(ms::car_part(0) + ms::motion + 8, 100.0f);  // car 0 at the origin, driving along +z
    set_word(ms::car_part(0) + ms::speed, 100);
    struct Case {
        const char* what;
        float z;
        std::uint32_t ms;
        bool capped;
        bool swells;
    };
    // The car drives along +z from the origin, so a negative z is behind it. The entry at -100000
    // does not swell and the one at -200000 does, which puts the swell distance between the two.
    const Case cases[] = {{"behind, a long frame", -200000.0f, 20000, true, true},
                          {"behind, one millisecond", -200000.0f, 1, false, true},
                          {"in front", 200000.0f, 20000, false, false},
                          {"nearer than the swell distance", -100000.0f, 20000, false, false}};
    for (const Case& c : cases) {
        const std::uint32_t i = add(1, {0, 0, c.z}, 100000);
        put(i, rw::size_goal, 0);
        put(i, rw::size_add, 0);  // the entry taken again keeps its words
        set_ms(c.ms);
        ASSERT_TRUE(walk().ok()) << c.what;
        // From here to the end of the loop body this name hides the fixture's add(), so a new
        // entry has to be taken before this line.
        const float add = ring_f32(entry(i), rw::size_add);
        // 0x47800000 is the bit pattern of 65536.0f. Comparing bits demands exactly the cap, not a
        // value near it.
        if (c.capped)
            EXPECT_EQ(std::bit_cast<std::int32_t>(add), 0x47800000) << c.what;
        else if (c.swells)
            EXPECT_TRUE(add > 0.0f && add < 65536.0f) << c.what << ": " << add;
        else
            EXPECT_EQ(add, 0.0f) << c.what;
        ASSERT_TRUE(ring_entries::free_entry(block().ring, i).ok());
    }
}

// The spin factor is the effects clock's own: elapsed's bits read as an f32, times 0.1, so a
// 10 ms frame turns no sprite, while the velocity moves it by the whole 10 ms.
TEST_F(RingSteps, TheClocksSpinFactorKeepsTheAngle) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 1000);
    put(i, rw::spin, 31);
    put(i, rw::angle, 100);
    put(i, rw::vel_x, std::bit_cast<std::uint32_t>(2.0f));
    block().handover.write()->clock_started = 1;
    // The last frame stood at 500 and the clock is now given 510, which makes the elapsed time 10
    // ms. Read as an f32, the bits of the integer 10 are a tiny number near 1.4e-44, and 31 times
    // a tenth of that cannot move the angle by a whole step.
    block().frame.write()->this_frame = 500;
    ASSERT_TRUE(setup::frame_clock(block(), 510).ok());
    ASSERT_EQ(block().frame.read()->elapsed, 10u);
    ASSERT_TRUE(walk().ok());
    EXPECT_EQ(entry(i)[rw::angle], 100u);
    EXPECT_EQ(ring_f32(entry(i), rw::pos_x), 20.0f);
    // A factor of 1.0 would turn it by the spin.
    const RingDraw d = draw();
    // With no milliseconds and a factor of 1.0 the angle still goes from 100 to 131, so the turn
    // depends on the factor alone and not on the elapsed time.
    ASSERT_TRUE(run_ring::walk({*session, d, 0, 1.0f}).ok());
    EXPECT_EQ(entry(i)[rw::angle], 131u);
}

TEST_F(RingSteps, TheFogAlphaOfADepth) {
    fog.levels[0] = 40;
    fog.levels[1] = 41;
    fog.levels[2] = 42;
    struct Case {
        std::uint32_t length;
        std::int32_t depth;
        std::uint8_t byte;
    };
    // The level is the depth divided by 8,192, held between 0 and the last level in force. Depth
    // 8191 gives level 0 and 8192 gives level 1; a negative depth takes level 0; 0x7FFFFFFF with
    // 16 levels takes level 15, which holds 25; with a single level every depth takes level 0.
    for (const Case c : {Case{16, 8191, 40}, Case{16, -5, 40}, Case{16, 8192, 41}, Case{16, 0x7FFFFFFF, 25},
                         Case{3, 1 << 30, 42}, Case{1, 8192, 40}}) {
        fog.length = c.length;
        const auto word = fog_alpha({fog.borrow, fog.levels, fog.length}, c.depth);
        ASSERT_TRUE(word.ok());
        EXPECT_EQ(*word, static_cast<std::uint32_t>(255 - c.byte) << 24) << c.length << " " << c.depth;
    }
    // The accepted lengths run from 1 to 4,096, and these are the nearest values outside at each
    // end.
    for (const std::uint32_t length : {0u, 4097u}) {
        fog.length = length;
        const auto word = fog_alpha({fog.borrow, fog.levels, fog.length}, 0);
        ASSERT_FALSE(word.ok());
        EXPECT_EQ(word.error().text, fog_length_past);
    }
}

class RingSprites : public RingSteps {
  protected:
    // The place to draw at is passed in and need not match the entry's own position, so tests may
    // add the entry at the origin. The default depth of 100000 lies beyond the near limit.
    Status sprite(std::int32_t mode, SpriteBlock b, std::uint64_t index, std::array<double, 3> at = {0, 0, 100000}) {
        return draw_subcell_sprite(*session, draw(), mode, b, index, at);
    }
};

TEST_F(RingSprites, TheChecksRefuseBadBlocks) {
    const std::uint32_t i = add(13, {0, 0, 100000}, 100);
    // Cell 64 is the highest that mode 1 accepts, the neighbour of the refused 65 below.
    EXPECT_TRUE(sprite(1, {64, 0, 0, 8}, i).ok());
    struct Case {
        std::int32_t mode;
        SpriteBlock block;
        std::uint64_t index;
        std::string_view text;
    };
    // Each case breaks one limit: the cell in mode 1, the subcell in mode 3, the angle at 4,096,
    // and ring index 0, which stands for no entry.
    const Case cases[] = {{1, {65, 0, 0, 8}, i, cell_past},
                          {3, {1024, 0, 0, 8}, i, subcell_past},
                          {1, {1, 4096, 0, 8}, i, angle_past},
                          {1, {1, 0, 0, 8}, 0, null_ring_entry}};
    for (const Case& c : cases) {
        const Status s = sprite(c.mode, c.block, c.index);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, c.text);
    }
    for (const std::uint32_t length : {0u, 4097u}) {
        fog.length = length;
        const Status s = sprite(1, {1, 0, 0, 8}, i);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, fog_length_past);
    }
}

TEST_F(RingSprites, Cell64TakesTheFirstSubcellPlaceAndTheFanCountGoesBackTo4) {
    const std::uint32_t i = add(13, {0, 0, 0}, 100);
    (*block().places.write())[64] = {0.25f, 0.5f, 0.75f, 1.0f};
    fan_vertices = 5;  // as a clipped polygon left it: the fan draws five vertices
    ASSERT_TRUE(sprite(1, {64, 0, 0xFF000000u, 8}, i).ok());
    ASSERT_EQ(drawn().drawing.vertices.size(), 5u);
    // The place is read as left, top, right, bottom, and the corners go round from the top left.
    // The fifth vertex of the fan is not compared.
    const std::array<std::array<float, 2>, 4> uv{{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1.0f}, {0.25f, 1.0f}}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn().drawing.vertices[k].u, uv[k][0]) << k;
        EXPECT_EQ(drawn().drawing.vertices[k].v, uv[k][1]) << k;
    }
    EXPECT_EQ(fan_vertices, 4u);
}

TEST_F(RingSprites, NothingIsDrawnAtOrBehindTheNearLimit) {
    const std::uint32_t i = add(13, {0, 0, 0}, 100);
    // 65536 is the limit itself and is not drawn, while 65537 in the next test is. The transformed
    // point is stored even when the sprite is dropped, so the scratch holds each depth.
    for (const double z : {65536.0, -100000.0}) {
        EXPECT_TRUE(sprite(1, {1, 0, 0, 8}, i, {0, 0, z}).ok());
        EXPECT_EQ(block().draw_scratch.read()->point[2], static_cast<float>(z));
    }
    EXPECT_EQ(quads(), 0u);
}

TEST_F(RingSprites, ANearSpriteTakesTheFirstFogByteAndMode3IsOpaque) {
    const std::uint32_t i = add(13, {0, 0, 0}, 100);
    // Mode 3 takes its size as the bits of an f32, where mode 1 takes an integer. Depth 65537
    // divided by 8,192 gives level 8, whose byte is 18. The alpha word passed is 0, yet the vertex
    // alpha comes out as 0xFF.
    ASSERT_TRUE(sprite(3, {0, 0, 0, std::bit_cast<std::uint32_t>(8.0f)}, i, {0, 0, 65537}).ok());
    ASSERT_EQ(quads(), 1u);
    EXPECT_EQ(block().ring.variables.read()->ring_scratch, 65537);
    EXPECT_EQ(drawn().drawing.vertices[0].specular, static_cast<std::uint32_t>(255 - 18) << 24);
    EXPECT_EQ(drawn().drawing.vertices[0].diffuse, 0xFF112233u);
    fog.levels[0] = 7;
    ASSERT_TRUE(sprite(1, {1, 0, 0, 8}, i, {0, 0, 8000}).ok());  // behind the near limit
    EXPECT_EQ(quads(), 1u);
}

TEST_F(RingSprites, AtAngleZeroTheCornersAreTheTurnedExtents) {
    const std::uint32_t i = add(13, {0, 0, 0}, 100);
    block().cells.write()->cells[0][3] = 2.0f;  // cell 1: word 3 of record 0
    ASSERT_TRUE(sprite(1, {1, 0, 0xFF000000u, 100000}, i, {0, 0, 100000}).ok());
    ASSERT_EQ(quads(), 1u);
    // k = 2 / 100000, s = k x 100000 = 2, t = 2 s = 4; centre (320, 240).
    const float s = 2.0f, t = 4.0f, sx = 320.0f, sy = 240.0f;
    // Measured from the centre the corners are (-4, -2), (2, -4), (4, 2) and (-2, 4), each the one
    // before it turned by a quarter. A wrong sign in one term would break that pattern.
    const std::array<std::array<float, 2>, 4> want{{{sx - t, sy - s}, {sx + s, sy - t}, {sx + t, sy + s}, {sx - s, sy + t}}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn().drawing.vertices[k].x, want[k][0]) << k;
        EXPECT_EQ(drawn().drawing.vertices[k].y, want[k][1]) << k;
    }
}

TEST_F(RingSteps, TheRibbonsPassSetsTheColourWordAndStates) {
    // The ring's sprites and the ribbons take the effects texture, whatever the scene left in force.
    drawn().states.texture = 7;
    effects_texture = {1, 42};
    // The ring holds no ribbon here, so the states and the colour word are set even when the pass
    // has nothing to draw.
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(drawn().states.texture, 42);
    EXPECT_EQ(block().frame.read()->marks_colour, 0x112233u);
    EXPECT_EQ(drawn().states.values[draw_calls::state::destination_blend], 2);
    EXPECT_EQ(drawn().states.values[draw_calls::state::texture_blend], 4);
    EXPECT_EQ(drawn().states.values[draw_calls::state::depth_write], 0);
}

class Ribbons : public RingSteps {
  protected:
    std::uint32_t ribbon(std::array<float, 3> at) {
        const std::uint32_t i = add(18, at, 1000);
        // The colour index is the life left times this fade. A life of 1,000 gives 100, inside the
        // colour table, and it only falls as the ribbon ages.
        put(i, rw::fade, std::bit_cast<std::uint32_t>(0.1f));
        return i;
    }
};

TEST_F(Ribbons, ANewRibbonIsDrawnFromItsSecondFrame) {
    const std::uint32_t i = ribbon({10, 0, 200000});
    put(i, rw::vel_x, std::bit_cast<std::uint32_t>(100.0f));
    set_ms(10);
    // A ribbon is drawn between its previous and its present place. The first pass has no previous
    // place, so it only records one, and the second pass draws the first quad.
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(quads(), 0u);
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(quads(), 1u);
    EXPECT_EQ(fan_vertices, 4u);
}

TEST_F(Ribbons, ARibbonWhoseLifeRunsOutIsReturnedUnmoved) {
    const std::uint32_t i = ribbon({10, 0, 200000});
    put(i, rw::life, 5);
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(live(), 0);
    // The words of a freed entry can still be read, which is how the test sees that the ribbon was
    // given back before it was moved.
    EXPECT_EQ(ring_f32(entry(i), rw::pos_x), 10.0f);
}

TEST_F(Ribbons, WithoutTheFirstCarsSmokeRibbonsStandStill) {
    const std::uint32_t i = ribbon({10, 0, 200000});
    // The gate is car 0's smoke input, not the ribbon's own state: at 0 the pass leaves even the
    // life at 1,000.
    set_f32(ms::car_part(0) + ms::smoke_input, 0.0f);
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(entry(i)[rw::life], 1000u);
    EXPECT_EQ(quads(), 0u);
}

TEST_F(Ribbons, TheColourIndexIsCheckedAgainstItsTable) {
    const std::uint32_t i = ribbon({10, 0, 200000});
    put(i, rw::fade, std::bit_cast<std::uint32_t>(0.25f));  // index 250 after 10 ms... of 1000 - 10
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    // The second pass has a life of 980 and so an index of 245, lower than the one just accepted.
    // It is refused all the same, so this word selects a tighter limit.
    block().frame.write()->mode_copy[0] = 1;
    const Status s = ribbons();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, streak_colour_past);
}

TEST_F(Ribbons, ColourIndex256GivesAlpha0) {
    const std::uint32_t i = ribbon({10, 0, 200000});
    put(i, rw::life, 1034);
    put(i, rw::fade, std::bit_cast<std::uint32_t>(0.25f));
    // A tail from the frame before, so that the ribbon is drawn in this one.
    put(i, rw::pos_x + 5, std::bit_cast<std::uint32_t>(200000.0f));
    set_ms(10);
    const Status s = ribbons();  // life 1024: index 256 of the 257-entry table
    ASSERT_TRUE(s.ok()) << s.error().text;
    ASSERT_EQ(quads(), 1u);
    // The last colour entry is fully transparent, and the quad is recorded even so.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(drawn().drawing.vertices[k].diffuse, 0x00FFFFFFu) << k;
}

// A ribbon that stands still in a still view has both its ends on one screen point: it has no
// direction and is not drawn, until it moves again.
TEST_F(Ribbons, ARibbonWhoseEndsMeetIsNotDrawn) {
    ribbon({10, 0, 200000});
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    // By now the ribbon has a place from the frame before, so it is no longer skipped for being
    // new. A frame of 0 ms leaves both ends together, and that alone keeps the quad count at 0.
    set_ms(0);
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(quads(), 0u);
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    EXPECT_EQ(quads(), 1u);
    EXPECT_EQ(fan_vertices, 4u);
}

// The second walk reads no more of another kind's entry than its next and kind: an entry whose
// other words would fail a ribbon (a colour index far past the table) is passed over.
TEST_F(Ribbons, OtherKindsArePassedOver) {
    const std::uint32_t other = add(12, {10, 0, 200000}, 1000);
    put(other, rw::fade, std::bit_cast<std::uint32_t>(1e9f));
    const std::uint32_t i = ribbon({10, 0, 200000});
    set_ms(10);
    ASSERT_TRUE(ribbons().ok());
    // Only the ribbon ages by the 10 ms; the other entry's life shows that the pass wrote nothing
    // to it.
    EXPECT_EQ(entry(other)[rw::life], 1000u);
    EXPECT_EQ(entry(i)[rw::life], 990u);
}

}  // namespace
}  // namespace zelk::effects
