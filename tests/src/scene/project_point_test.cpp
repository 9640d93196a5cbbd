/*
 * Checks the numbers that place a view on the screen and the projection of a course point through
 * that place. The ViewPlace tests compute a place from sizes and constants and read it back from
 * its slot. The ProjectPoint tests, except the rotation one, use the Projection fixture, where a
 * test sets a point and perhaps a matrix, projects, then reads the record. The rotation test
 * repeats the arithmetic step by step under four rounding modes and compares bits.
 */
#include "scene/project_point.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "zelk/base/math/x87.hpp"

namespace zelk {
namespace {

using scene::ViewPlace;

TEST(ViewPlace, WidthsAndDepthPercent) {
    // The width is capped at 4/3 of the height: 1080 allows 1440, and 768 allows just the 1024
    // asked for.
    EXPECT_EQ(scene::projection_width(1920, 1080), 1440u);
    EXPECT_EQ(scene::projection_width(1024, 768), 1024u);
    EXPECT_EQ(scene::projection_width(800, 0xFFFFFFFFu), 800u);  // the height's 4/3 taken in 64 bits
    // The result is 100 less the input, held within limits: 3 gives 97, -5 still gives 100 and 25
    // stops at 90.
    EXPECT_EQ(scene::depth_percent(-5), 100);
    EXPECT_EQ(scene::depth_percent(3), 97);
    EXPECT_EQ(scene::depth_percent(25), 90);
}

TEST(ViewPlace, MainViewSizeOriginAndClip) {
    PhysicsConstants constants;
    scene::MirrorInputs inputs{false, {1.0f, 1.0f, 1.0f}, 1024, 768, 2, 1.0f, 0, &constants};
    struct Case {
        scene::ViewSize size;
        std::uint32_t width, height;
        std::int32_t origin_x;
    };
    // The third case shrinks 800 x 600 to nine tenths and moves the origin by the whole 80 pixels
    // left over in width. The clip is measured from the origin, so it runs from -80 to 640. In the
    // last case the size comes from the inputs.
    const Case cases[] = {
        {{true, false, 2}, 800, 600, 0},
        {{true, true, 0}, 800, 600, 0},
        {{true, false, 0}, 720, 540, 80},
        {{false, false, 2}, 1024, 768, 0},
    };
    for (const auto& c : cases) {
        auto slot = std::make_unique<race::PlainSlot>();
        scene::set_view_size(c.size, inputs, *slot);
        const ViewPlace view = scene::place_of(*slot);
        EXPECT_EQ(view.width, c.width);
        EXPECT_EQ(view.height, c.height);
        EXPECT_EQ(view.origin_x, c.origin_x);
        EXPECT_EQ(view.centre_x, static_cast<std::int32_t>(c.width / 2));
        EXPECT_EQ(view.clip[scene::left], -c.origin_x);
        EXPECT_EQ(view.clip[scene::right], static_cast<std::int32_t>(c.width) - c.origin_x);
        EXPECT_EQ(view.clip[scene::top], 0);
        EXPECT_EQ(view.clip[scene::bottom], static_cast<std::int32_t>(c.height));
    }
    // G = A W v 6.1035157e-6 with W = 1024; O = c 2^21 / (0.01 K).
    auto slot = std::make_unique<race::PlainSlot>();
    const auto place_now = [&] { return scene::place_of(*slot); };
    scene::set_view_size({}, inputs, *slot);
    // The product is about 1.6. For O, c = 2 and K = 100 make the divisor 1, which leaves 2 x
    // 2,097,152 = 4,194,304.
    EXPECT_FLOAT_EQ(place_now().g, 1024.0f * 256.0f * 0x1.99999ap-18f);
    EXPECT_FLOAT_EQ(place_now().o, static_cast<float>((2 << 21) / static_cast<double>(0.01f * 100.0f)));
    // With this flag the same 720-wide view is clipped from 0 to 720 instead of -80 to 640.
    inputs.clip_origin = true;
    scene::set_view_size({true, false, 0}, inputs, *slot);
    EXPECT_EQ(place_now().clip[scene::left], 0);
    EXPECT_EQ(place_now().clip[scene::right], 720);
}

// A view of one course point, projected through a view place of G 256 centred at (400, 300).
struct Projection {
    Projection() {
        // Without this byte project_point refuses with "no point records". A point must also be
        // set before the first projection, as the course starts empty.
        records->set_u8(memory::point_table_ready_at, 1);
        ViewPlace place;
        place.g = 256.0f;
        place.centre_x_f = 400.0f;
        place.centre_y_f = 300.0f;
        scene::store_place(*slot, place);
        // scratch only borrows the table; records owns it.
        scratch.records = records.get();
        set_matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }
    // Replaces the whole point table with 12 bytes, one point of three 32-bit words, so only point
    // 0 exists afterwards.
    void set_point(std::int32_t x, std::int32_t y, std::int32_t z) {
        const std::int32_t words[3] = {x, y, z};
        std::vector<std::uint8_t> bytes(12);
        std::memcpy(bytes.data(), words, 12);
        ASSERT_TRUE(shared_table::replace_all(course.scene_points, bytes).ok());
    }
    // Rows of four floats follow one another, with the translation in the last row, elements 12 to
    // 14.
    void set_matrix(std::array<float, 16> m) {
        auto view = slot->write<race::PlainCell::MatrixWords>();
        for (std::size_t k = 0; k < 16; ++k) view->set_f32(scene::view_matrix_at + 4 * k, m[k]);
    }
    // Projects point 0 into record index 3. Indexes count from one, so the result lies in slot 2,
    // which field() reads at byte 64.
    Status project(std::uint32_t mode = 0, std::uint32_t parallel = 0, std::int32_t base = 0) {
        return scene::project_point(scratch, 0, 3, {course, mode, parallel, base}, *slot);
    }
    float field(std::size_t offset) const { return records->f32(2 * 32 + offset); }

    CourseTables course;
    std::unique_ptr<memory::PointRecordTable> records = std::make_unique<memory::PointRecordTable>();
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    scene::ViewScratch scratch;
};

TEST(ProjectPoint, PointsFromTheNearDepthOnAreProjected) {
    Projection p;
    p.set_point(100, 50, 4096);
    ASSERT_TRUE(p.project().ok());
    // 256 / 4096 is exactly 1/16, so the results 406.25 and 296.875 can be compared without a
    // tolerance. Screen y grows downwards, hence the minus.
    EXPECT_EQ(p.field(scene::record::screen_x), 400.0f + 100.0f * (256.0f / 4096.0f));
    EXPECT_EQ(p.field(scene::record::screen_y), 300.0f - 50.0f * (256.0f / 4096.0f));
    // Bit 2 marks slot 2 as projected.
    EXPECT_EQ(p.scratch.projected[0], 1u << 2);

    p.set_matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.001f, 1});  // z just below 4096
    ASSERT_TRUE(p.project().ok());
    EXPECT_LT(p.field(scene::record::depth), 4096.0f);
    // The first projection left 406.25 here, so a zero shows that a point too near has its screen
    // place overwritten, while its view coordinates are still stored.
    EXPECT_EQ(p.field(scene::record::screen_x), 0.0f);
    EXPECT_EQ(p.field(scene::record::screen_y), 0.0f);
    EXPECT_EQ(p.field(scene::record::view_x), 100.0f);
}

TEST(ProjectPoint, DepthOffsetParallelAndTranslation) {
    Projection p;
    p.set_point(7, -3, 262144);
    ASSERT_TRUE(p.project(1).ok());
    EXPECT_EQ(p.field(scene::record::depth), 0.0f);

    ASSERT_TRUE(p.project(0, 1, 127).ok());  // every point divided by 1 + 127
    // The divisor 128 replaces the depth of 262,144: 256 / 128 = 2, so x = 7 lands at 414.
    EXPECT_EQ(p.field(scene::record::screen_x), 400.0f + 7.0f * 2.0f);

    p.set_point(123457, -98765, 5000);
    p.set_matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1000.5f, -250.25f, 3.0f, 1});
    ASSERT_TRUE(p.project().ok());
    // 123457 + 1000.5 and the two sums below fit a float exactly, so equality holds.
    EXPECT_EQ(p.field(scene::record::view_x), 124457.5f);
    EXPECT_EQ(p.field(scene::record::view_y), -99015.25f);
    EXPECT_EQ(p.field(scene::record::depth), 5003.0f);
    EXPECT_EQ(p.records->u32(2 * 32), 0u);  // the point number
}

// Each step removes one cause of refusal and meets the next: no points, the ready byte cleared,
// then point 1 of a table that holds only point 0. The projected bits must still be zero after all
// three.
TEST(ProjectPoint, RefusalsWriteNothing) {
    Projection p;
    EXPECT_EQ(p.project().error().text, "no points");
    p.set_point(1, 2, 5000);
    p.records->set_u8(memory::point_table_ready_at, 0);
    EXPECT_EQ(p.project().error().text, "no point records");
    p.records->set_u8(memory::point_table_ready_at, 1);
    EXPECT_EQ(scene::project_point(p.scratch, 1, 3, {p.course}, *p.slot).error().text,
              "a read outside the scene points");
    EXPECT_EQ(p.scratch.projected[0], 0u);
}

TEST(ProjectPoint, RotationRoundsInEveryModeInTheGamesOrder) {
    // None of these integers fits a float exactly; 16777217 would become 16777216, so narrowing
    // the point before the products could show up in the result.
    const std::array<std::int32_t, 3> point{16777217, -33554435, 100000007};
    x87::Matrix4 m;
    m.m = {0.1f, 1.0f / 3, -0.7f, 0, 0.3f, 0.9f, 0.11f, 0, -0.2f, 0.6f, 0.55f, 0, 12.5f, -0.125f, 7.75f, 1};
    for (int mode = 0; mode < 4; ++mode) {
        // Bits 10 and 11 of the x87 control word select the rounding: 0 nearest, 1 down, 2 up, 3
        // towards zero.
        x87::load_control_word(static_cast<std::uint16_t>(x87::initial_control_word | mode << 10));
        const auto rotated = scene::rotate_scene_point(point, m);
        for (int c = 0; c < 3; ++c) {
            auto product = [&](float a, double b) {
                return mode == 0 ? a * b : x87::round_product(mode, a, b, a * b);
            };
            auto sum = [&](double a, double b) { return mode == 0 ? a + b : x87::round_sum(mode, a, b, a + b); };
            // The order of the sums matters, since each one rounds: rows 1 and 2 first, then row
            // 0, then the translation. Another grouping can change the last bit, and the
            // comparison below is bit for bit.
            const double inner = sum(product(m.at(1, c), point[1]), product(m.at(2, c), point[2]));
            const double all = sum(m.at(3, c), sum(product(m.at(0, c), point[0]), inner));
            const float expected = mode == 0 ? static_cast<float>(all) : x87::round_f32(mode, all, static_cast<float>(all));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(rotated[c]), std::bit_cast<std::uint32_t>(expected))
                << "mode " << mode << " column " << c;
        }
    }
    // The control word outlives the test, so it is put back here. The loop uses EXPECT, which
    // carries on after a failure; an ASSERT would return early and leave the last mode set.
    x87::load_control_word(x87::initial_control_word);
}

}  // namespace
}  // namespace zelk
