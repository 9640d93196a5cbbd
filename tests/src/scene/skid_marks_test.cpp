// The skid marks of a view: links drawn as quads, chains reusing their points, the view's player
// bits and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene/workers/skid_marks.hpp"
#include "zelk/test/course_view.hpp"

namespace zelk::scene::workers {
namespace {

// A skid block with no links; sample i's two points 200 apart across x at depth 10,000 + 500 i.
struct SkidBlock {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(skid_block_size);
    SkidBlock() {
        for (std::uint32_t i = 0; i < skid_links; ++i) link(i, 0xFFFF, 0xFFFF);
        for (std::uint32_t s = 0; s < skid_links; ++s)
            for (std::uint32_t side = 0; side < 2; ++side) point(2 * s + side, side == 0 ? -100 : 100, -50, 10000 + 500 * s);
        const float height = 0.0f;
        std::memcpy(bytes.data() + 32772, &height, 4);
    }
    void link(std::uint32_t i, std::uint16_t previous, std::uint16_t views) {
        std::memcpy(bytes.data() + 8 * i, &previous, 2);
        std::memcpy(bytes.data() + 8 * i + 6, &views, 2);
    }
    void point(std::uint32_t n, std::int32_t x, std::int32_t y, std::int32_t z) {
        const std::int32_t p[3]{x, y, z};
        std::memcpy(bytes.data() + 8192 + 12 * n, p, 12);
    }
    std::span<const std::uint8_t, skid_block_size> span() const {
        return std::span<const std::uint8_t, skid_block_size>(bytes.data(), skid_block_size);
    }
};

x87::Matrix4 unturned() {
    x87::Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

struct SkidTest : ::testing::Test {
    test::CourseView view;
    SkidBlock block;
    SkidView skid{*view.path, unturned()};
    std::size_t fans() { return view.s.scene.recorder().drawing.draws.size(); }
};

TEST_F(SkidTest, AChainOfLinksDrawsAQuadEachAndReusesItsPoints) {
    block.link(8, 7, 0xFFFF);
    block.link(9, 8, 0xFFFF);
    ASSERT_TRUE(draw_skid_marks(block.span(), skid).ok());
    EXPECT_EQ(fans(), 2u);
    EXPECT_EQ(skid.points_read, 6u) << "link 9 takes points 16 and 17 from link 8's quad";
    const auto& draws = view.s.scene.recorder().drawing.draws;
    EXPECT_EQ(draws[0].snapshot->values[draw_calls::state::depth_write], 0) << "drawn with depth writes off";
    EXPECT_EQ(view.s.scene.recorder().states.values[draw_calls::state::depth_write], 1) << "and back on after";
}

TEST_F(SkidTest, AMarkDarkensTheGroundUnderItWithoutHidingIt) {
    // One pass, black at the quad entries' alpha (0x60): an opaque black base layer under it
    // would draw every mark as a solid black band.
    block.link(8, 7, 0xFFFF);
    ASSERT_TRUE(draw_skid_marks(block.span(), skid).ok());
    const auto& drawing = view.s.scene.recorder().drawing;
    ASSERT_EQ(drawing.draws.size(), 1u);
    const auto& fan = drawing.draws[0];
    ASSERT_GT(fan.vertex_count, 2u);
    for (std::uint32_t k = 0; k < fan.vertex_count; ++k)
        EXPECT_EQ(drawing.vertices[fan.first_vertex + k].diffuse, 0x60000000u) << k;
}

TEST_F(SkidTest, ALinkAfterAnUnlinkedSampleReadsItsFourPoints) {
    block.link(8, 7, 0xFFFF);
    block.link(20, 8, 0xFFFF);  // sample 8 was not the last quad drawn: read again
    block.link(12, 11, 0xFFFF);
    ASSERT_TRUE(draw_skid_marks(block.span(), skid).ok());
    EXPECT_EQ(fans(), 3u);
    EXPECT_EQ(skid.points_read, 12u);
}

TEST_F(SkidTest, RefusalsAndSwitches) {
    block.link(5, 1024, 0xFFFF);
    Status got = draw_skid_marks(block.span(), skid);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, skid_link_past);
    skid.skids_off = true;
    EXPECT_TRUE(draw_skid_marks(block.span(), skid).ok()) << "the skid switch draws nothing";
    EXPECT_EQ(fans(), 0u);
    EXPECT_EQ(skid_point(block.span(), skid, 2048, first_quad_index).error().text, skid_point_past);
}

TEST_F(SkidTest, TheViewsBitsChooseTheMarks) {
    // A link is seen by its previous sample's bits: sample 2's say view 0 only, sample 5's view 1.
    block.link(2, 0xFFFF, 0x0001);
    block.link(3, 2, 0xFFFF);
    block.link(5, 0xFFFF, 0x0002);
    block.link(6, 5, 0xFFFF);
    struct Case {
        const char* name;
        std::uint32_t mask;
        std::size_t fans;
    };
    for (const Case& c : {Case{"every view", 0xFFFFFFFF, 2}, Case{"view 1", 2, 1}, Case{"view 2", 4, 0}}) {
        view.s.scene.recorder().drawing = {};
        skid.mask = c.mask;
        ASSERT_TRUE(draw_skid_marks(block.span(), skid).ok()) << c.name;
        EXPECT_EQ(fans(), c.fans) << c.name;
    }
}

TEST(ViewPlayerMask, AsATable) {
    struct Case {
        std::uint32_t game_mode, view_byte, race_view;
        bool three;
        std::uint32_t mask;
    };
    const std::vector<Case> cases = {
        {0, 3, 0, false, 0xFFFFFFFF}, {2, 1, 0, false, 0xFFFFFFFF}, {1, 3, 0, false, 2},
        {1, 3, 0, true, 8},           {1, 4, 2, false, 4},          {3, 2, 0, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view_player_mask(c.game_mode, c.view_byte, c.race_view, c.three), c.mask)
            << c.game_mode << " " << c.view_byte << " " << c.three;
}

}  // namespace
}  // namespace zelk::scene::workers
