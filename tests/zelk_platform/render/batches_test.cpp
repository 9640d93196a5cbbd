/*
 * Notes small frames of fans and depth clears, turns each into a batch plan, and checks which
 * draws share a batch, where their vertices land and which states the batch ends with. A draw may
 * join an earlier batch of equal states and texture only when nothing between them overlaps it,
 * since drawing order would otherwise change the picture. The see-through switch, the triangle
 * comparer and the map of opaque textures each allow further savings and are off unless a test
 * passes them. The later tests edit finished plans, feed in a malformed fan, and recycle plans
 * through a shared pool.
 */
#include <gtest/gtest.h>

#include "panic_text.hpp"

#include <cmath>
#include <limits>
#include <thread>

#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/test/noted_frames.hpp"

namespace zelk {
namespace {

using namespace render::batches;
using test::NotedFrame;

// The switch and the comparer go into the plan before build_batches runs, because the build reads
// them from there. The opaque map is passed by pointer, and null means no texture is known to be
// opaque.
BatchPlan built(NotedFrame& frame, std::uint32_t width = 640, std::uint32_t height = 480,
                const OpaqueTextures* opaque = nullptr, bool see_through = false, TextureComparer comparer = {}) {
    BatchPlan plan;
    plan.see_through = see_through;
    plan.comparer = std::move(comparer);
    build_batches(plan, frame.drawing(), width, height, opaque);
    return plan;
}

// Changes a single state, so that draws with different cull values cannot share a batch and the
// value tells the batches apart in the checks.
draw_calls::PipelineKey culled(std::uint8_t cull) {
    auto k = test::solid_states();
    k.cull = cull;
    return k;
}

// A fan of n corners gives n - 2 triangles, so 6 corners become 4 x 3 = 12 vertices. Two corners
// make no triangle and must leave no empty batch behind.
TEST(DrawBatches, FansBecomeTriangleLists) {
    struct Case {
        int corners;
        std::size_t vertices;
    };
    const std::vector<test::Corner> all = {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}, {-2, 5}};
    for (const Case c : {Case{3, 3}, Case{4, 6}, Case{2, 0}, Case{6, 12}}) {
        NotedFrame frame;
        frame.fan({all.begin(), all.begin() + c.corners});
        BatchPlan plan = built(frame);
        EXPECT_EQ(plan.vertices.size(), c.vertices) << c.corners;
        EXPECT_EQ(plan.batches.size(), c.vertices ? 1u : 0u) << c.corners;
        if (c.corners == 4) {
            // (first, k, k + 1): 0 1 2, 0 2 3.
            EXPECT_EQ(plan.vertices[3].x, 0);
            EXPECT_EQ(plan.vertices[4].x, 10);
            EXPECT_EQ(plan.vertices[5].y, 15);
        }
    }
}

TEST(DrawBatches, EqualFansWithOneTextureMakeOneBatch) {
    const auto texture = test::noted_texture(7, 1);
    NotedFrame frame;
    frame.square(0, 0, 10, test::solid_states(), texture).square(100, 100, 10, test::solid_states(), texture);
    BatchPlan plan = built(frame);
    ASSERT_EQ(plan.batches.size(), 1u);
    // Each square is a fan of four corners, which is six vertices, and the two lie one after the
    // other in the same batch.
    EXPECT_EQ(plan.batches[0].vertex_count, 12u);
    EXPECT_EQ(plan.batches[0].textured, 1u);
    EXPECT_EQ(plan.batches[0].flags & flag_textured, flag_textured);
    ASSERT_EQ(plan.textures.size(), 1u);
    EXPECT_EQ(plan.textures[0].texture_id, 7u);

    NotedFrame other;  // another generation is another texture
    // States, place and texture id are all equal here, so only the generation can split the
    // batches.
    other.square(0, 0, 10, test::solid_states(), texture).square(0, 0, 10, test::solid_states(), test::noted_texture(7, 2));
    BatchPlan two = built(other);
    EXPECT_EQ(two.batches.size(), 2u);
    EXPECT_EQ(two.textures.size(), 2u);
}

TEST(DrawBatches, DepthClears) {
    NotedFrame off;
    // The first starts at x = 700 on a screen 640 wide; the second runs from x = 10 to x = 10.
    // Neither may leave a batch or a vertex.
    off.clear(700, 0, 800, 100).clear(10, 10, 10, 20);  // past the screen, and empty
    EXPECT_TRUE(built(off).batches.empty());
    EXPECT_TRUE(built(off).vertices.empty());

    NotedFrame frame;
    frame.square(0, 0, 10).clear(5, 6, 900, 700).square(200, 200, 10);
    BatchPlan plan = built(frame, 640, 480);
    ASSERT_EQ(plan.batches.size(), 3u);  // the squares never gather across the clear
    const Batch& clear = plan.batches[1];
    // A clear is drawn as one triangle held to a clip rectangle, which gives the cleared area its
    // shape. The rectangle is cut to the screen: 900 x 700 becomes 640 x 480.
    EXPECT_EQ(clear.clip_kind, 1u);
    EXPECT_EQ(std::tie(clear.clip_x0, clear.clip_y0, clear.clip_x1, clear.clip_y1), std::tuple(5, 6, 640, 480));
    EXPECT_EQ(clear.vertex_count, 3u);
    // Colour stays untouched and only depth is written.
    EXPECT_EQ(clear.colour_write, 0);
    EXPECT_EQ(clear.depth_write, 1);
    EXPECT_EQ(clear.depth_compare, 8);
    EXPECT_EQ(clear.cull, 1);
    EXPECT_FALSE(clear.blends());
    const auto& v = plan.vertices;
    // The first square takes vertices 0 to 5, so the clear's begin at 6. The far corners lie at
    // twice the screen's size: 2 x 640 = 1280 and 2 x 480 = 960.
    EXPECT_EQ(std::tuple(v[6].x, v[6].y, v[7].x, v[7].y, v[8].x, v[8].y),
              std::tuple(-1.0f, -1.0f, 1280.0f, -1.0f, -1.0f, 960.0f));
    EXPECT_EQ(std::tuple(v[7].z, v[7].rhw, v[7].diffuse), std::tuple(1.0f, 1.0f, 0u));
}

TEST(DrawBatches, RegroupingGathersWhereNothingBetweenOverlaps) {
    NotedFrame apart;  // A(1) B(2) C(1): C joins A
    apart.square(0, 0, 10, culled(1)).square(50, 50, 10, culled(2)).square(20, 0, 10, culled(1));
    BatchPlan plan = built(apart);
    ASSERT_EQ(plan.batches.size(), 2u);
    EXPECT_EQ(plan.batches[0].cull, 1);
    EXPECT_EQ(plan.batches[0].vertex_count, 12u);
    EXPECT_EQ(plan.batches[1].cull, 2);
    // B was drawn second, but its vertices move behind the twelve of A and C so that each batch
    // stays one unbroken run.
    EXPECT_EQ(plan.batches[1].first_vertex, 12u);
    EXPECT_EQ(plan.vertices[6].x, 20);  // C's vertices follow A's
    EXPECT_EQ(plan.vertices[12].x, 50);

    NotedFrame covered;  // B overlaps C: the order stays
    // B spans x 22 to 32 and C spans 20 to 30, so they share 22 to 30. Drawing C early with A
    // would put it under B.
    covered.square(0, 0, 10, culled(1)).square(22, 2, 10, culled(2)).square(20, 0, 10, culled(1));
    BatchPlan kept = built(covered);
    ASSERT_EQ(kept.batches.size(), 3u);
    EXPECT_EQ(std::tuple(kept.batches[0].cull, kept.batches[1].cull, kept.batches[2].cull), std::tuple(1, 2, 1));
}

TEST(DrawBatches, NotFiniteCornersGiveEmptyBoundsThatNeverBlock) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NotedFrame frame;
    // The fan's finite corners (5, 5) and (6, 6) lie inside C, which spans 2 to 12. Bounds taken
    // from those two alone would therefore have kept C from joining A.
    frame.square(0, 0, 10, culled(1)).fan({{nan, 0}, {5, 5}, {6, 6}}, culled(2)).square(2, 2, 10, culled(1));
    BatchPlan plan = built(frame);
    ASSERT_EQ(plan.batches.size(), 2u);  // the NaN fan lies "nowhere", so C joins A over it
    EXPECT_EQ(plan.batches[0].vertex_count, 12u);
}

// An expected source blend of 0 means that blending was turned off; any other value is the state
// as it was noted.
TEST(DrawBatches, SeeThroughSwitchTurnsBlendingOffWhereNothingShowsThrough) {
    auto one_zero = test::solid_states();
    one_zero.blending = 1;
    one_zero.source_blend = 2;
    one_zero.destination_blend = 1;
    struct Case {
        draw_calls::PipelineKey states;
        std::uint32_t alpha;
        bool see_through;
        std::uint8_t source;
    };
    for (const Case c : {Case{one_zero, 0xFF, false, 2}, Case{one_zero, 0xFF, true, 0},
                         Case{test::blended_states(), 0xFF, true, 0}, Case{test::blended_states(), 0xFE, true, 5},
                         Case{test::blended_states(), 0xFF, false, 5}}) {
        NotedFrame frame;
        // Only the second corner carries the case's alpha, so one corner at 0xFE is enough to keep
        // the blending on.
        frame.fan({{0, 0}, {10, 0, c.alpha << 24 | 0xFFFFFF}, {10, 10}}, c.states);
        BatchPlan plan = built(frame, 640, 480, nullptr, c.see_through);
        ASSERT_EQ(plan.batches.size(), 1u);
        EXPECT_EQ(plan.batches[0].source_blend, c.source) << c.alpha << " " << c.see_through;
    }
    // A textured fan is opaque only when the opaque map says so.
    NotedFrame textured;
    textured.square(0, 0, 10, test::blended_states(), test::noted_texture(3, 1));
    // No map is passed, so texture 3 is not known to be opaque and the blending stays, although
    // the corners are.
    EXPECT_EQ(built(textured, 640, 480, nullptr, true).batches[0].source_blend, 5);
}

// A 1 marks a batch whose alpha test can be left out. Under compare 5, alpha 255 beats a reference
// of 254 and gives 1, but it does not beat 255 and gives 0.
TEST(DrawBatches, NoAlphaTestByte) {
    struct Case {
        std::uint8_t compare;
        std::uint8_t reference;
        std::uint32_t alpha;
        std::uint8_t expected;
    };
    for (const Case c : {Case{8, 0, 0xFF, 1}, Case{5, 254, 0xFF, 1}, Case{5, 255, 0xFF, 0}, Case{7, 10, 0x80, 0},
                         Case{3, 0, 0xFF, 0}}) {
        auto states = test::solid_states();
        states.alpha_test = 1;
        states.alpha_compare = c.compare;
        states.alpha_reference = c.reference;
        NotedFrame frame;
        // All three corners share one alpha, so it is the same across the whole triangle.
        frame.fan({{0, 0, c.alpha << 24}, {10, 0, c.alpha << 24}, {10, 10, c.alpha << 24}}, states);
        EXPECT_EQ(built(frame, 640, 480, nullptr, true).batches[0].no_alpha_test, c.expected) << int(c.compare);
        EXPECT_EQ(built(frame).batches[0].no_alpha_test, 0);  // only with the switch
    }
}

TEST(DrawBatches, TriangleTestOfTheComparer) {
    // Two triangles on either side of the edge (100, 100) - (200, 100).
    BatchPlan plan;
    // The overlap test takes the screen's limits into account, so a plan filled in by hand needs
    // its size set.
    plan.width = 640;
    plan.height = 480;
    const auto at = [](float x, float y) { return draw_calls::ScreenVertex{x, y, 0.5f, 1}; };
    plan.vertices = {at(100, 100), at(200, 100), at(150, 50), at(200, 100), at(100, 100), at(150, 150)};
    // The numbers are the first vertices of the two triangles, and the answer must not depend on
    // their order. Neighbours that share a whole edge do not count as overlapping.
    EXPECT_FALSE(triangles_overlap(plan, 0, 3));
    EXPECT_FALSE(triangles_overlap(plan, 3, 0));
    // The shared edge's end off the screen: the shared corners are tested too, and touch.
    plan.vertices = {at(-10, 100), at(200, 100), at(150, 50), at(200, 100), at(-10, 100), at(150, 150)};
    EXPECT_TRUE(triangles_overlap(plan, 0, 3));
    // Well apart, and one over the other.
    plan.vertices = {at(0, 0), at(10, 0), at(0, 10), at(300, 300), at(310, 300), at(300, 310)};
    EXPECT_FALSE(triangles_overlap(plan, 0, 3));
    plan.vertices = {at(0, 0), at(10, 0), at(0, 10), at(1, 1), at(4, 1), at(1, 4)};
    // The second triangle lies wholly inside the first, so no edges cross and the overlap has to
    // be found another way.
    EXPECT_TRUE(triangles_overlap(plan, 0, 3));
    // An unusable reciprocal of w counts as overlapping.
    plan.vertices = {at(0, 0), at(10, 0), at(0, 10), at(300, 300), at(310, 300), at(300, 310)};
    // Vertex 4 belongs to the second triangle. The two are far apart, but overlapping is the
    // cautious answer: it keeps the drawing order as it was.
    plan.vertices[4].rhw = 1e-31f;
    EXPECT_TRUE(triangles_overlap(plan, 0, 3));
}

TEST(DrawBatches, ComparerLetsBatchesGatherPastBoundsThatOnlyTouch) {
    // B's bounds overlap C's, but their triangles do not: with the comparer C joins A.
    NotedFrame frame;
    // The bounds of B and C meet at x = 30, where B has only the corner (30, 0) and C only (30,
    // 10).
    frame.fan({{0, 0}, {10, 0}, {0, 10}}, culled(1))
        .fan({{30, 0}, {40, 0}, {40, 10}}, culled(2))
        .fan({{20, 0}, {30, 10}, {20, 10}}, culled(1));
    const auto any = [](const draw_calls::TextureItem&, const draw_calls::TextureItem&) { return true; };
    // Without a comparer only the bounds count, and touching is enough to keep C from joining A.
    EXPECT_EQ(built(frame).batches.size(), 3u);
    BatchPlan plan = built(frame, 640, 480, nullptr, false, any);
    ASSERT_EQ(plan.batches.size(), 2u);
    // One id for each vertex: three fans of three corners.
    ASSERT_EQ(plan.texture_ids.size(), 9u);
    EXPECT_EQ(plan.texture_ids[0], 0xFFFFFFFFu);  // untextured in both passes
}

TEST(DrawBatches, BlendedRepeatOfAnOpaqueFanFoldsAsASecondPass) {
    const auto ground = test::noted_texture(1, 1), detail = test::noted_texture(2, 1);
    // The key is texture id 1 at generation 1, which is the ground; the detail texture is not
    // marked.
    OpaqueTextures opaque{{{1, 1}, 1}};
    NotedFrame frame;
    frame.square(0, 0, 10, test::solid_states(), ground);
    // The fold needs the same corners as the layer below: the second square repeats the first and
    // differs only in states, texture and colour.
    frame.square(0, 0, 10, test::blended_states(), detail, 0x80FF0000);
    BatchPlan plan = built(frame, 640, 480, &opaque);
    EXPECT_EQ(plan.vertices.size(), 6u);  // the second layer adds no vertices
    ASSERT_EQ(plan.batches.size(), 1u);
    const Batch& b = plan.batches[0];
    EXPECT_EQ(b.flags & flag_second_pass, flag_second_pass);
    EXPECT_EQ(b.second.textured, 1u);
    // The ground is texture 0 of the plan and the detail texture is 1.
    EXPECT_EQ(b.second.texture_index, 1u);
    EXPECT_EQ(b.second.pass_kind, 1);
    EXPECT_EQ(b.second.first_blend, 255);
    // The batch keeps the opaque state of its first layer; the blended layer lives on in the
    // second-pass fields.
    EXPECT_FALSE(b.blends());
    // The shared vertices keep the first layer's colour, so the second layer's colours get a list
    // of their own, one entry for each vertex.
    ASSERT_EQ(plan.second_attributes.size(), 6u);
    EXPECT_EQ(plan.second_attributes[0].diffuse, 0x80FF0000u);

    // Without the map nothing folds; and a texture not marked opaque keeps the layers apart.
    EXPECT_EQ(built(frame).vertices.size(), 12u);
    OpaqueTextures none;
    EXPECT_EQ(built(frame, 640, 480, &none).vertices.size(), 12u);
}

TEST(DrawBatches, CutsRewriteTheBatchList) {
    NotedFrame frame;
    frame.square(0, 0, 10).square(0, 0, 10, test::blended_states());
    struct Case {
        std::vector<render::GpuCut> cuts;
        std::size_t batches;
    };
    // Each of the two cuts takes one batch away, and together they empty the list, so they never
    // pick the same one.
    for (const Case& c : {Case{{}, 2}, Case{{render::GpuCut::seethru}, 1}, Case{{render::GpuCut::solid}, 1},
                          Case{{render::GpuCut::seethru, render::GpuCut::solid}, 0}}) {
        // The cuts rewrite the plan in place, so each case needs a fresh one.
        BatchPlan plan = built(frame);
        std::uint32_t word = 0;
        // Each cut is one bit of the word, at the position of its enum value.
        for (auto cut : c.cuts) word |= 1u << static_cast<unsigned>(cut);
        apply_cuts(word, plan);
        EXPECT_EQ(plan.batches.size(), c.batches);
    }
    BatchPlan plan = built(frame);
    // These cuts change states instead of choosing batches: the solid and the blended square must
    // both end with the same four values.
    apply_cuts(1u << static_cast<unsigned>(render::GpuCut::depth) | 1u << static_cast<unsigned>(render::GpuCut::blend) |
                   1u << static_cast<unsigned>(render::GpuCut::linear),
               plan);
    for (const Batch& b : plan.batches) {
        EXPECT_EQ(std::tuple(b.depth_compare, b.depth_write, b.source_blend, b.linear_filter), std::tuple(8, 0, 0, 1));
    }
}

TEST(DrawBatches, AFanPastTheNotedVerticesStopsTheProgram) {
    NotedFrame frame;
    frame.square(0, 0, 10);
    // The square noted four vertices, and the draw now claims five. The build has to stop before
    // it reads past the noted ones.
    frame.drawing().draws.back().vertex_count = 5;
    EXPECT_EQ(test::panic_text([&] { (void)built(frame); }), "a fan of 5 vertices from 0 past the 4 noted vertices");
}

TEST(BatchPlanPool, KeepsFourAndGoesOnOverABrokenLock) {
    while (pooled_plans() > 0) (void)take_plan();
    // The pool is shared by the whole program, so the loop above empties it first. Six plans are
    // then returned and four are kept; the other two are let go.
    for (int i = 0; i < 6; ++i) {
        BatchPlan plan;
        plan.vertices.resize(10);
        plan.see_through = true;
        return_plan(std::move(plan));
    }
    EXPECT_EQ(pooled_plans(), pooled_plans_most);
    BatchPlan taken = take_plan();
    EXPECT_TRUE(taken.vertices.empty());
    EXPECT_GE(taken.vertices.capacity(), 10u);  // emptied, capacity kept
    // Settings are cleared along with the contents, or one frame's switch would carry over into
    // the next user of the plan.
    EXPECT_FALSE(taken.see_through);

    // A failure while the lock is held breaks it; the pool is used all the same.
    EXPECT_NE(test::panic_text([] {
                  // The panic unwinds through the guard while the lock is held, and that marks the
                  // lock as poisoned.
                  PoisonGuard guard(pool_lock());
                  panic("a failure while the plan pool is held");
              }),
              "no panic");
    EXPECT_TRUE(pool_lock().poisoned());
    return_plan(std::move(taken));
    // Taking one plan left three in the pool, so this return fills it to four again, poisoned lock
    // or not.
    EXPECT_EQ(pooled_plans(), pooled_plans_most);
    (void)take_plan();
    EXPECT_EQ(pooled_plans(), pooled_plans_most - 1);
}

}  // namespace
}  // namespace zelk
