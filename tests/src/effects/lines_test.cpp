// The marks blocks' lines on a synthetic target and source object: the references of the level
// load, the relative values of a later measure, the classes without a reference, the rounding
// the measure leaves, the base point lists and the refusals.
#include <gtest/gtest.h>

#include <memory>

#include "effects/lines.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/shape_objects.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using test::ShapeFace;
using test::ShapeObjects;

constexpr std::uint32_t line_target = 5, line_source = 6;
constexpr std::uint8_t face_texture = 9, face_kind = 28, line_kind = 12;

// One car whose block measures target object 5 against source object 6: one face of kind 28 and
// sub-kind 1 over two points each (face class 0), textures 9 and 3 as the block's first two
// texture classes (no face has texture 3), and kind 28 as its first kind class.
struct Lines : ::testing::Test {
    std::unique_ptr<marks::MarksBlock> block = std::make_unique<marks::MarksBlock>();
    ShapeObjects objects;

    void SetUp() override {
        memory::counters() = {};
        objects.set_point(0, 0, 0, 0);
        objects.set_point(1, 0, 30, 0);
        objects.set_point(2, 100, 0, 0);
        objects.set_point(3, 0, 30, 100);
        objects.add_object(line_target, {{face_texture, {0, 1}, face_kind, 1}});
        objects.add_object(line_source, {{face_texture, {2, 3}, face_kind, 1}});
        objects.first_point[line_target] = 0;
        objects.point_count[line_target] = 2;
        objects.hand_over(*block, {});
        auto record = objects.settings.write();
        record->set_i32(ms::car_count, 1);
        record->set_u32(ms::target_object, line_target);
        record->set_u32(ms::source_object, line_source);
        record->set_u32(ms::line_textures, 0x100 | face_texture);  // only the low byte counts
        record->set_u32(ms::line_textures + 4, 3);
        for (std::size_t i = 0; i < 17; ++i) record->set_u32(ms::line_kinds + 4 * i, i == 0 ? face_kind : line_kind);
        record->set_i32(ms::morph_word, -1);
    }
    Status set_up() { return lines::set_up_lines(objects.tables(), *block); }
    Status run() { return lines::run_lines(objects.tables(), *block); }
    std::int32_t at(std::size_t offset) { return objects.settings.read()->i32(offset); }
};

TEST_F(Lines, TheLevelLoadKeepsEachClassesMeasureAsItsReference) {
    ASSERT_TRUE(set_up().ok());
    EXPECT_EQ(at(ms::face_refs), 200);  // two vertices, 100 apart each
    EXPECT_EQ(at(ms::texture_refs), 200);
    EXPECT_EQ(at(ms::texture_refs + 4), 0);
    EXPECT_EQ(at(ms::kind_refs), 200);
    EXPECT_EQ(at(ms::kind_counts), 2);
    EXPECT_EQ(at(ms::face_sums), 0);
    // The base point list holds the target's points; the weights wait for a morph.
    EXPECT_EQ(at(ms::base_list), 1);
    const auto points = block->base_lists.lists[0].with(
        [](std::vector<marks::BasePoint>& list) -> Result<std::vector<marks::BasePoint>> { return list; });
    ASSERT_TRUE(points.ok());
    EXPECT_EQ(*points, (std::vector<marks::BasePoint>{{0, 0, 0}, {0, 30, 0}}));
    EXPECT_EQ(objects.settings.read()->f32(ms::weights), 1.0f);
    EXPECT_EQ(objects.settings.read()->f32(ms::weights + 16), 0.0f);
    EXPECT_EQ(objects.settings.read()->u32(ms::kept_weights), 0xFFFFFFFFu);
    EXPECT_EQ(at(ms::block_memory), 24);
    EXPECT_EQ(memory::counters().current, 24u);
}

TEST_F(Lines, AFrameMeasuresRelativeToTheReference) {
    ASSERT_TRUE(set_up().ok());
    ASSERT_TRUE(run().ok());  // unchanged: the sum equals its reference
    EXPECT_EQ(at(ms::face_sums), 0);
    EXPECT_EQ(at(ms::texture_sums), 0);
    EXPECT_EQ(at(ms::texture_sums + 4), static_cast<std::int32_t>(0x80000000u));  // no reference
    EXPECT_EQ(at(ms::kind_sums + 4), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(block->lines.read()->lines_changed, 1);

    objects.set_point(2, 50, 0, 0);  // half the distance on both vertices
    objects.set_point(3, 0, 30, 50);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(at(ms::face_sums), 500);
    EXPECT_EQ(at(ms::texture_sums), 500);
    EXPECT_EQ(at(ms::kind_sums), 500);
    EXPECT_EQ(at(ms::texture_sums + 4), static_cast<std::int32_t>(0x80000000u));
}

TEST_F(Lines, AfterAMeasureTheThreadRoundsToNearest) {
    ASSERT_TRUE(set_up().ok());
    x87::load_control_word(0x0F7F);  // toward zero
    const Status status = run();
    const std::uint16_t after = x87::control_word();
    x87::load_control_word(0x037F);
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(after, 0x037F);
}

TEST_F(Lines, ABlockWithMorphWordZeroIsLeftUnmeasured) {
    ASSERT_TRUE(set_up().ok());
    objects.settings.write()->set_i32(ms::morph_word, 0);
    objects.settings.write()->set_i32(ms::face_sums, 77);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(at(ms::face_sums), 77);
    EXPECT_EQ(block->lines.read()->lines_changed, 0);
}

TEST_F(Lines, RefusalsOfTheBlockList) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        std::string_view text;
    };
    const Case cases[] = {
        {"nine blocks", ms::car_count, 9, "more than 8 marks' blocks"},
        {"an object past 0xFF", ms::source_object, 256, "a block's object past 0xFF"},
    };
    for (const Case& c : cases) {
        Lines::SetUp();
        objects.settings.write()->set_i32(c.offset, c.value);
        EXPECT_EQ(set_up().error().text, c.text) << c.what;
    }
    Lines::SetUp();
    objects.first_face[line_target] = 0xBFFF;
    objects.face_count[line_target] = 2;
    EXPECT_EQ(run().error().text, "a block's faces past g_faces");

    objects.hand_over(*block, {});
    block->handover.write()->handed = 0;
    EXPECT_EQ(run().error().text, "no marks settings");
}

TEST_F(Lines, ACarCountOfZeroMeasuresNothingAndBuildsNoList) {
    objects.settings.write()->set_i32(ms::car_count, 0);
    ASSERT_TRUE(set_up().ok());
    EXPECT_EQ(at(ms::base_list), 0);
    EXPECT_EQ(at(ms::face_refs), 0);
}

}  // namespace
}  // namespace zelk::effects
