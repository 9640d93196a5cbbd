// The polygon path's point steps: point indexes with their shared slots and refusals, vertices
// outside the depth range, the view-cut words, and fog bytes from the fog levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "scene/polygon_points.hpp"
#include "scene/view_cuts.hpp"
#include "zelk/test/point_record_bits.hpp"

namespace zelk::scene {
namespace {

namespace at = layout;

struct PointsTest : ::testing::Test {
    std::unique_ptr<PointTable> table = std::make_unique<PointTable>();
    PolygonWork work;
    PointScene scene;
    // Logs the point number of each projection, which lets a test tell a reused slot from one
    // projected again.
    std::vector<std::int32_t> projected;
    void SetUp() override {
        table->set_u8(memory::point_table_ready_at, 1);
        scene.object_points = 10;
        scene.course_points = 5000;
        // Projection writes the key and a depth of 1,000 per point number, plus 4,096.
        scene.project = [this](memory::PointRecordTable& t, std::uint32_t slot, std::uint32_t w) -> Status {
            projected.push_back(static_cast<std::int32_t>(w));
            // The key records which point the slot holds; a lookup that finds its own number there
            // skips the projection.
            t.set_u32(record_at(slot) + at::key, w);
            t.set_f32(record_at(slot) + at::depth, 4096.0f + static_cast<float>(w));
            return ok();
        };
    }
    void vertex(std::uint32_t entry, std::int32_t point) { table->set_i32(entry_at(entry) + at::point_number, point); }
};

// A course point's slot is its low 12 bits, and the index returned is the slot plus one. Points 5
// and 4101 (0x1005) both land in slot 5, index 6. The second lookup of 5 finds its key, 4101 then
// takes the slot over, and the last lookup has to project 5 again.
TEST_F(PointsTest, CoursePointsShareTheSlotOfTheirLowBitsAndProjectAgain) {
    EXPECT_EQ(*point_index(*table, scene, 5), 6u);
    EXPECT_EQ(*point_index(*table, scene, 5), 6u);
    EXPECT_EQ(*point_index(*table, scene, 4101), 6u);
    EXPECT_EQ(*point_index(*table, scene, 5), 6u);
    EXPECT_EQ(projected, (std::vector<std::int32_t>{5, 4101, 5}));
    EXPECT_TRUE(slot_filled(*table, 5));
    // Object slots follow the 4,096 course slots: point -3 has slot 4099 and so index 4100.
    EXPECT_EQ(*point_index(*table, scene, -3), 3u + 4097);
    EXPECT_EQ(*point_index(*table, scene, 5063), (5063u & 0xFFF) + 1) << "the course count + 63 passes";
}

// The two limits differ: with a count of 10, object point 10 is already too high, while a count of
// 5,000 course points lets numbers up to 5,063 through.
TEST_F(PointsTest, PointsPastTheirCountsKeepTheGamesCodes) {
    const auto object = point_index(*table, scene, -10);
    EXPECT_EQ(object.error().code, object_point_code);
    EXPECT_EQ(object.error().text, object_point_high);
    const auto course = point_index(*table, scene, 5064);
    EXPECT_EQ(course.error().code, course_point_code);
    EXPECT_EQ(course.error().text, course_point_high);
}

TEST_F(PointsTest, VerticesOutsideTheDepthRange) {
    struct Case {
        float depth;
        bool outside;
    };
    // The far depth is 10,000 and the depth cut is on unless ZELK_VIEW_CUTS says otherwise.
    const bool cut = view_cuts().depth_cut;
    // The near bound belongs to the range and the far bound does not: 4,096 is inside, 10,000 is
    // outside when the cut is on. A NaN depth counts as outside.
    const Case cases[] = {{4095.9f, true}, {4096.0f, false}, {std::numeric_limits<float>::quiet_NaN(), true},
                          {9999.0f, false}, {10000.0f, cut}};
    for (const Case& c : cases) {
        // The callback holds a reference to this round's c, so each round installs its own.
        scene.project = [&](memory::PointRecordTable& t, std::uint32_t slot, std::uint32_t w) -> Status {
            t.set_u32(record_at(slot) + at::key, w);
            t.set_f32(record_at(slot) + at::depth, c.depth);
            return ok();
        };
        // Slot 7 still holds key 7 from the round before; without this reset the lookup would keep
        // that round's depth.
        table->set_u32(record_at(7) + at::key, 0);  // the slot is projected afresh
        vertex(0, 7);
        const std::uint32_t entries[] = {0};
        ASSERT_TRUE(polygon_point_indexes(*table, work, entries, scene, 10000.0f).ok());
        // work is reused over the rounds and still has to give 0 or 1, so the count must start
        // afresh with each call.
        EXPECT_EQ(work.outside_count, c.outside ? 1 : 0) << c.depth;
        EXPECT_EQ(table->u32(entry_at(0) + at::point_index), 8u);
    }
    EXPECT_EQ(polygon_point_indexes(*table, work, {}, scene, 1).error().text, "a polygon of no vertices");
    scene.points_flag = 0;
    const std::uint32_t entries[] = {0};
    EXPECT_EQ(polygon_point_indexes(*table, work, entries, scene, 1).error().text, "no points or no records for them");
}

// The value is a comma-separated list whose words are matched with their case: "sight,depth"
// switches the cut off, "Depth" does not. An unset variable leaves it on.
TEST(ViewCuts, WordsThatSwitchTheDepthCutOff) {
    struct Case {
        const char* value;
        bool depth_cut;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"depth", false}, Case{"sight,depth", false}, Case{"all", false},
                          Case{"Sight", true}, Case{"Depth", true}, Case{"", true}}) {
        EXPECT_EQ(view_cuts_of(c.value).depth_cut, c.depth_cut) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(PointsTest, FogBytesFromTheLevelsByDepthStep) {
    std::array<std::uint8_t, 4096> levels{};
    // Each level equals its own step, up to 255, so a fog byte of 255 - n shows that step n was
    // read.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i);
    struct Case {
        float depth;
        std::uint32_t length;
        std::uint32_t want;
    };
    // The step is the depth divided by 8,192, rounded down: 24,576 gives 3 and 24,575 gives 2.
    // Negative and NaN depths fall to step 0.
    const Case cases[] = {
        {8192.0f * 3, 100, 255 - 3},
        {8192.0f * 3 - 1, 100, 255 - 2},
        {8192.0f * 200, 100, 255 - 99},  // clamped to length - 1
        {-5.0f, 100, 255},
        {std::numeric_limits<float>::quiet_NaN(), 100, 255},
        {8192.0f * 3, 0, 255},  // length 0 reads past the table: fog 0
    };
    for (const Case& c : cases) {
        write_record(*table, record_at(0), {0, 0, 0, 0, c.depth, 0});
        const FogLevels fog{levels.data(), c.length, 77};
        // Indexes count from one, so index 1 reads the record just written to slot 0.
        EXPECT_EQ(point_fog(*table, work, 1, fog, false, 0), c.want) << c.depth << " " << c.length;
        // With the flag set the depth plays no part: each case gives 255 - 77 = 178.
        EXPECT_EQ(point_fog(*table, work, 1, fog, true, 77), 255u - 77);
    }
    table->set_u32(entry_at(2) + at::point_index, 1);
    const std::uint32_t entries[] = {2};
    const FogLevels fog{levels.data(), 100, 40};
    // Slot 0 still holds depth 24,576 from the last case, which would give 252 by depth; 215 shows
    // that the mode overrides it.
    ASSERT_TRUE(fog_vertices(*table, work, entries, fog, 4).ok());
    EXPECT_EQ(table->u8(entry_at(2) + at::fog), 255 - 40) << "drawing mode 4 takes the end value";
    EXPECT_EQ(fog_vertices(*table, work, entries, FogLevels{levels.data(), 4097, 0}, 0).error().text,
              "a fog table longer than its room");
    table->set_u32(entry_at(2) + at::point_index, 0);
    EXPECT_EQ(fog_vertices(*table, work, entries, fog, 0).error().text, "an entry without its record");
}

}  // namespace
}  // namespace zelk::scene
