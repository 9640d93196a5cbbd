// The shape build of a level load on synthetic objects: the shape sets' point lists, pivots and
// farthest pairs, the refusals (each leaving the thread's rounding as it was), the rasterised
// ring masks on hand-made corner tables, the pixel tables and the swing turns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "effects/shapes/build_shapes.hpp"
#include "effects/shapes/pixels.hpp"
#include "effects/shapes/shape_points.hpp"
#include "effects/shapes/spans.hpp"
#include "effects/shapes/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/shape_objects.hpp"

namespace zelk::effects {
namespace {

using test::ShapeFace;
using test::ShapeObjects;

constexpr std::uint8_t texture_a = 200, texture_b = 201;  // the kinds' textures in the initial values

struct ShapeBuild : ::testing::Test {
    std::unique_ptr<marks::MarksBlock> block = std::make_unique<marks::MarksBlock>();
    ShapeObjects objects;

    Status build(const std::vector<std::uint32_t>& listed, float turn_angle = 0.0f) {
        objects.hand_over(*block, listed, 0, turn_angle);
        return build_shapes(*block, objects.tables());
    }
    const marks::ShapeEntry& set(std::size_t n) { return entries()[n]; }
    const std::vector<marks::ShapeEntry>& entries() {
        kept = block->shapes.read()->entries;
        return kept;
    }
    std::vector<marks::ShapeEntry> kept;
};

marks::Point3 listed_point(const marks::PointList& list, std::size_t i) {
    return {list[3 * i], list[3 * i + 1], list[3 * i + 2]};
}

TEST_F(ShapeBuild, EachListHoldsItsTexturesDistinctPointsAboutTheLowestPoint) {
    // Part A: two faces sharing points 1 and 2, the lowest y shared by points 0 and 3 (3 wins).
    objects.set_point(0, 10, 5, 0);
    objects.set_point(1, 40, 9, 0);
    objects.set_point(2, 20, 30, 7);
    objects.set_point(3, -6, 5, 1);
    objects.set_point(4, 100, 100, 100);  // on a face of another texture
    objects.set_point(5, 7, 7, 7);
    objects.set_point(6, 9, 2, 3);
    objects.add_object(3, {{texture_a, {0, 1, 2, 2}}, {texture_a, {1, 2, 3}}, {77, {4}}, {texture_b, {5, 6}}});
    ASSERT_TRUE(build({3}).ok());

    const marks::ShapeEntry& s = set(1);
    EXPECT_EQ(block->shapes.read()->set_count, 1u);
    ASSERT_EQ(s.count_a, 4u);  // the repeated vertex listed once
    ASSERT_EQ(s.count_b, 2u);
    EXPECT_EQ(s.pivot_a, (marks::Point3{-6, 5, 1}));
    EXPECT_EQ(s.pivot_b, (marks::Point3{9, 2, 3}));
    EXPECT_EQ(listed_point(s.points_a, 0), (marks::Point3{16, 0, -1}));  // rest angle 0 turns nothing
    EXPECT_EQ(listed_point(s.points_a, 3), (marks::Point3{0, 0, 0}));
    EXPECT_EQ(s.addresses_a[1], 1u + 12 * 1);  // point numbers became byte addresses
    // The farthest pair lies on one face: points 0 and 1 of face 0 (met last as j = 1, i = 0);
    // points 1 and 3 lie farther apart but were first met on different faces.
    EXPECT_EQ(s.pair_a, (std::array<std::uint32_t, 2>{1, 0}));
    EXPECT_EQ(s.sources_a[3], objects.face_addresses[1]);
    // The swing turns about the third axis, so every step's corners keep the pair's own z:
    // the rise of the corner tables goes into y alone.
    const auto store = block->mask_store.read();
    for (std::size_t step = 0; step < marks::swing_steps; ++step) {
        EXPECT_EQ(store->corners_a[step][0][2], listed_point(s.points_a, 1)[2]) << step;
        EXPECT_EQ(store->corners_a[step][1][2], listed_point(s.points_a, 0)[2]) << step;
    }
}

TEST_F(ShapeBuild, EqualTexturesPutEveryFaceInListAAndA65thPointIsDropped) {
    for (std::uint32_t n = 0; n < 70; ++n) objects.set_point(n, static_cast<std::int32_t>(n), 1, 0);
    std::vector<std::uint32_t> many(70);
    for (std::uint32_t n = 0; n < 70; ++n) many[n] = n;
    objects.add_object(0, {{texture_b, many}});
    {
        auto shapes = block->shapes.write();
        shapes->textures_a[0] = texture_b;  // textures A and B the same byte
    }
    ASSERT_TRUE(build({0}).ok());
    EXPECT_EQ(set(1).count_a, 64u);
    EXPECT_EQ(set(1).count_b, 0u);
}

TEST_F(ShapeBuild, OnEqualLengthsThePairFoundLastStays) {
    // A square: both diagonals are equally long; the scan from the last index down keeps the
    // pair met last, (lowest i, then lowest j).
    objects.set_point(0, 0, 0, 0);
    objects.set_point(1, 10, 0, 0);
    objects.set_point(2, 10, 10, 0);
    objects.set_point(3, 0, 10, 0);
    objects.add_object(0, {{texture_a, {0, 1, 2, 3}}});
    ASSERT_TRUE(build({0}).ok());
    EXPECT_EQ(set(1).pair_a, (std::array<std::uint32_t, 2>{2, 0}));
}

TEST_F(ShapeBuild, NoListedObjectStillBuildsTheRingsFromShapeSetOne) {
    const memory::MemoryCounters before = memory::counters();
    ASSERT_TRUE(build({}).ok());
    const auto store = block->mask_store.read();
    EXPECT_EQ(store->rings_done, 2u);
    for (const auto& mask : store->masks)
        EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(memory::counters().current, before.current);  // the work block given back
    EXPECT_FALSE(block->work_block.with([](auto&) { return ok(); }).ok());
}

struct Refusal {
    const char* name;
    std::string_view text;
};

TEST_F(ShapeBuild, EveryRefusalLeavesTheThreadsRoundingAsItWas) {
    const std::uint16_t word = x87::control_word();
    const std::uint32_t directed = x87::directed_threads.load();
    objects.set_point(0, 0, 0, 0);
    objects.add_object(0, {{texture_a, {0}}});
    objects.first_face[5] = 0xBFFF;
    objects.face_count[5] = 2;
    const std::vector<std::uint32_t> twenty(20, 0);
    const struct {
        std::vector<std::uint32_t> listed;
        float angle;
        std::string_view text;
    } cases[] = {
        {twenty, 0.0f, too_many_shape_objects},
        {{256}, 0.0f, shape_points::object_past},
        {{5}, 0.0f, shape_points::faces_past},
        {{0}, 9223372036854775808.0f, shape_points::angle_refused},
    };
    for (const auto& c : cases) {
        const Status status = build(c.listed, c.angle);
        ASSERT_FALSE(status.ok()) << c.text;
        EXPECT_EQ(status.error().text, c.text);
        EXPECT_EQ(x87::control_word(), word) << c.text;
        EXPECT_EQ(x87::directed_threads.load(), directed) << c.text;
    }
    EXPECT_EQ(block->shapes.read()->set_count, 0u);  // refused before anything was built
    EXPECT_TRUE(build({0}, 4611686018427387904.0f).ok());  // 2^62 turns
    EXPECT_EQ(x87::control_word(), word);
}

TEST_F(ShapeBuild, AKindPastTheTablesAndSettingsNotHandedAreRefused) {
    objects.hand_over(*block, {}, 34);
    EXPECT_EQ(build_shapes(*block, objects.tables()).error().text, shape_kind_past);
    objects.hand_over(*block, {});
    block->handover.write()->handed = 0;
    EXPECT_EQ(build_shapes(*block, objects.tables()).error().text, "no marks settings");
}

// Rings on hand-made corner tables (already in grid units): every quad of both rings is the
// square from (x0, y0) to (x0 + 10, y0 + 10) moved right by k columns.
struct RingMasks : ShapeBuild {
    void square_quads(std::int32_t quads, float x0 = 10.0f, float y0 = 10.0f) {
        auto store = block->mask_store.write();
        for (auto* table : {&store->corners_a, &store->corners_b})
            for (std::size_t s = 0; s < marks::swing_steps; ++s) {
                const float x = x0 + static_cast<float>(s);
                (*table)[s][0] = {std::bit_cast<std::int32_t>(x), std::bit_cast<std::int32_t>(y0), 0};
                (*table)[s][1] = {std::bit_cast<std::int32_t>(x), std::bit_cast<std::int32_t>(y0 + 10.0f), 0};
            }
        for (auto& ring : store->rings) ring.quads = quads;
    }
    Status lay() {
        {
            marks::WorkBlock::Step step(block->work_block);
            step.value() = std::vector<std::uint32_t>(marks::work_block_size / 4);
        }
        return spans::lay_rings(*block);
    }
    std::uint8_t mask_at(int ring, int x, int y) { return block->mask_store.read()->masks[ring][256 * y + x]; }
};

TEST_F(RingMasks, EachPixelHoldsTheLastQuadThatCoversItAndTheBottomRowIsLeft) {
    // Quad k spans columns 10 + k .. 11 + k: its right edge overlaps quad k+1's left edge.
    square_quads(3);
    ASSERT_TRUE(lay().ok());
    EXPECT_EQ(mask_at(0, 5, 5), 0xFF);
    EXPECT_EQ(mask_at(0, 10, 15), 0);
    EXPECT_EQ(mask_at(0, 11, 15), 1);   // quads 0 and 1 both cover it: 1 is painted last
    EXPECT_EQ(mask_at(1, 12, 10), 2);   // the top row is drawn
    EXPECT_EQ(mask_at(0, 11, 20), 0xFF);  // the bottom row never
    const auto store = block->mask_store.read();
    EXPECT_EQ(store->rings[1].first_run, 3u * 32);  // ring 1's runs follow ring 0's 2n runs
    EXPECT_EQ(store->last_quad, 2u);
}

TEST_F(RingMasks, QuadCountsAndTheRunsTable) {
    square_quads(128, 0.0f, 0.0f);
    EXPECT_TRUE(lay().ok());  // 2 x 128 runs of 16 bytes: 8,192 bytes, the whole table
    square_quads(129);
    EXPECT_EQ(lay().error().text, spans::ring_quads);
    square_quads(0);
    EXPECT_EQ(lay().error().text, spans::ring_quads);
}

TEST_F(RingMasks, ASpanOutsideTheMaskIsRefusedAndTheRoundingComesBack) {
    const std::uint16_t word = x87::control_word();
    square_quads(2, 250.0f, 10.0f);  // runs past column 255 into the next row: still inside
    EXPECT_TRUE(lay().ok());
    square_quads(2, 10.0f, 125.0f);  // rows 125 .. 134 leave the mask
    EXPECT_EQ(lay().error().text, "a mask span outside the mask");
    EXPECT_EQ(x87::control_word(), word);
}

TEST_F(RingMasks, PixelTablesAreWrittenOnlyWhereTheQuadsCover) {
    square_quads(2);
    ASSERT_TRUE(lay().ok());
    const std::int32_t seed = block->handover.read()->marks_seed;
    ASSERT_TRUE(pixels::build_ring_pixels(*block).ok());
    const auto shapes = block->shapes.read();
    const marks::PixelTable& table = shapes->pixels[0];
    const auto slot = [&](int x, int y) { return std::array<std::uint8_t, 4>{table[1024 * y + 4 * x], table[1024 * y + 4 * x + 1], table[1024 * y + 4 * x + 2], table[1024 * y + 4 * x + 3]}; };
    EXPECT_EQ(slot(5, 5), (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(slot(30, 15), (std::array<std::uint8_t, 4>{}));
    EXPECT_NE(block->handover.read()->marks_seed, seed);  // covered pixels drew the noise
}

TEST_F(RingMasks, NoQuadsToMapIsRefusedBeforeTheTableIsCleared) {
    square_quads(2);
    ASSERT_TRUE(lay().ok());
    {
        auto shapes = block->shapes.write();
        shapes->pixels[0][0] = 9;
    }
    block->mask_store.write()->rings[0].quads = 0;
    EXPECT_EQ(pixels::build_ring_pixels(*block).error().text, pixels::no_shapes_to_map);
    EXPECT_EQ(block->shapes.read()->pixels[0][0], 9);
}

TEST(ShapeSpans, RowsAndTrapezoids) {
    const marks::ShapeValues values;
    const turns::KeptRounding rounding;
    rounding.toward_zero();
    EXPECT_EQ(spans::count_rows(3.0f, 3.0f, values), (std::pair<bool, std::int32_t>{true, 0}));  // no height
    EXPECT_EQ(spans::count_rows(2.5f, 6.0f, values), (std::pair<bool, std::int32_t>{true, 4}));
    marks::ShapeValues standing = values;
    standing.row_step = 0.0f;
    EXPECT_EQ(spans::count_rows(0.0f, 6.0f, standing), (std::pair<bool, std::int32_t>{false, 4096}));
    const auto [top, bottom] = spans::split_triangle({{{0, 0}, {4, 2}, {8, 8}}});
    EXPECT_EQ(top, (marks::Trapezoid{0, 2, 0, 0, 4, 2}));
    EXPECT_EQ(bottom, (marks::Trapezoid{2, 8, 4, 2, 8, 8}));
    EXPECT_EQ(spans::edge_start(2.75f, 0.5f, 1.0f, 2.0f), (std::pair<std::int32_t, float>{2, 0.5f}));
}

TEST(ShapeTurns, TheRaisedCosineRunsFromBaseToBasePlusTwiceTheAmplitude) {
    EXPECT_EQ(turns::raised_cosine(128, 0, 0.25f, 1.0f), 1.0f);
    EXPECT_NEAR(turns::raised_cosine(128, 128, 0.25f, 1.0f), 1.5f, 1e-6);
    marks::ShapeValues values;
    EXPECT_EQ(turns::turn_angles(values, 7, 0.75f, 0.75f), (std::pair<float, float>{0.75f, 0.75f}));
    EXPECT_EQ(turns::ring_turn_angle(0, 0.5f, values, 0.125f), 0.125f);
    EXPECT_EQ(values.current_parameter, 0.125f);
}

TEST(ShapePlacing, SixtyFourPointsTurnSixtyFiveAreRefusedAndAZeroAddressStopsPartB) {
    ShapeObjects objects;
    auto block = std::make_unique<marks::MarksBlock>();
    auto shapes = block->shapes.write();
    marks::ShapeEntry& set = shapes->entries[1];
    set.count_a = 64;
    for (std::uint32_t i = 0; i < 64; ++i) {
        set.addresses_a[i] = 1 + 12 * i;
        set.points_a[3 * i] = static_cast<std::int32_t>(i);
    }
    set.pivot_a = {1000, 0, 0};
    set.count_b = 1;
    set.addresses_b[0] = 0;
    EXPECT_EQ(shape_points::place_shape_points(*objects.points, *shapes, 0, 0, 0).error().text,
              shape_points::write_outside_points);
    EXPECT_EQ(objects.point(63), (marks::Point3{1063, 0, 0}));  // part A written before B failed
    set.count_a = 65;
    objects.set_point(0, 5, 5, 5);
    EXPECT_EQ(shape_points::place_shape_points(*objects.points, *shapes, 0, 0, 0).error().text,
              shape_points::shape_list_past);
    EXPECT_EQ(objects.point(0), (marks::Point3{5, 5, 5}));
}

}  // namespace
}  // namespace zelk::effects
