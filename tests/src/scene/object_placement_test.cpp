// Object placement: the rotation by the kind's placement byte, the scale and position, the view
// join; the described objects' cells, the light levels and the cell checks.
#include <gtest/gtest.h>

#include "scene/placement/object_placement.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::scene {
namespace {

Matrix4 identity() {
    Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

struct PlacementTest : ::testing::Test {
    test::SceneTables tables;
    ViewWork view;
    ObjectWork object;
    LightWork light;
    std::uint32_t number = 3;
    std::array<std::int32_t, 2> kind5{};

    void SetUp() override {
        reset_view_work(view);
        tables.kinds[3] = 7;
        tables.kinds[4] = 8;
        tables.kinds[255] = 9;
    }
    Status place() {
        const PlacementScene scene{tables.sines(), tables.kinds, tables.material_place, number, kind5};
        return place_object(scene, {view, object, light});
    }
    // The rotation about y that the sine table gives for a 16-bit angle.
    Matrix4 about_y(std::int32_t angle) {
        const auto [s, c] = angle_sine_pair(tables.sines(), angle);
        Matrix4 m = identity();
        m.at(0, 0) = c;
        m.at(0, 2) = -s;
        m.at(2, 0) = s;
        m.at(2, 2) = c;
        return m;
    }
};

TEST_F(PlacementTest, APlainKindTurnsByItsHeadingAndSitsAtItsPosition) {
    object.heading = 0x4000;
    object.position = {100, -200, 300};
    view.offset.at(3, 0) = 5.0f;
    view.view.at(3, 2) = -1000.0f;  // the view moves every point 1,000 nearer
    ASSERT_TRUE(place().ok());
    EXPECT_EQ(view.object, about_y(-0x4000)) << "only the heading turns an object without tilts";
    EXPECT_EQ(view.placement.at(3, 0), 100.0f);
    Matrix4 expected = about_y(-0x4000);
    expected.at(3, 0) = 105.0f;
    expected.at(3, 1) = -200.0f;
    expected.at(3, 2) = 300.0f - 1000.0f;
    EXPECT_EQ(view.object_view, expected);
}

TEST_F(PlacementTest, TheScaleMultipliesEveryCellOfTheRotation) {
    object.heading = 0x2000;
    ASSERT_TRUE(place().ok());
    const Matrix4 unscaled = view.object;
    EXPECT_EQ(unscaled, about_y(-0x2000)) << "16 sixteenths leave O as it is";
    object.scale = 0;
    object.position = {1, 2, 3};
    ASSERT_TRUE(place().ok());
    EXPECT_EQ(view.object, Matrix4{}) << "a scale of 0 collapses O, its translation row and corner included";
    EXPECT_EQ(view.object_view.at(3, 0), 1.0f) << "the position is still added after the scale";
    object.scale = 8;
    ASSERT_TRUE(place().ok());
    for (int k = 0; k < 16; ++k) EXPECT_EQ(view.object.m[k], unscaled.m[k] * 0.5f) << k;
}

TEST_F(PlacementTest, ThePlacementByteChoosesTheRotation) {
    // Kinds 7 and 8 both sit on M; the second object keeps its own scale and position.
    tables.set_kind_byte(7, placement_byte, 1);
    tables.set_kind_byte(8, placement_byte, 2);
    view.second = about_y(0x1000);
    object.heading = 0x4000;  // not used by these kinds
    ASSERT_TRUE(place().ok());
    EXPECT_EQ(view.object, about_y(0x1000));
    number = 4;
    object.scale = 32;
    object.position = {0, 50, 0};
    ASSERT_TRUE(place().ok());
    for (int k = 0; k < 16; ++k) EXPECT_EQ(view.object.m[k], about_y(0x1000).m[k] * 2.0f) << k;
    EXPECT_EQ(view.object_view.at(3, 1), 50.0f);

    // Kind 5 turns about y by the two kind-5 angles, one after the other: two opposite turns
    // give back the identity's rotation.
    tables.set_kind_byte(7, placement_byte, 5);
    number = 3;
    object.scale = 16;
    object.position = {};
    kind5 = {0x3000, -0x3000};
    ASSERT_TRUE(place().ok());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(view.object.at(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
}

TEST_F(PlacementTest, TiltsTurnAboutTheirAxisHeading) {
    // A tilt about an axis heading of 0 is a turn about x; the heading half turn after it.
    object.tilt = 0x4000;
    ASSERT_TRUE(place().ok());
    const auto [s, c] = angle_sine_pair(tables.sines(), -0x4000);
    EXPECT_FLOAT_EQ(view.object.at(1, 2), s);
    EXPECT_FLOAT_EQ(view.object.at(2, 1), -s);
    EXPECT_FLOAT_EQ(view.object.at(1, 1), c);
    EXPECT_FLOAT_EQ(view.object.at(0, 0), 1.0f);
    // A second tilt with its own axis adds its turn on top.
    const Matrix4 one_tilt = view.object;
    object.second_tilt = 0x4000;
    object.second_axis = 0;
    ASSERT_TRUE(place().ok());
    EXPECT_NE(view.object, one_tilt);
    EXPECT_NEAR(view.object.at(1, 1), -1.0f, 1e-6f) << "two quarter tilts about x make a half turn";
}

TEST_F(PlacementTest, TheSpecialDrawingPlacesNothing) {
    object.heading = 0x4000;
    ASSERT_TRUE(place().ok());
    const Matrix4 object_view = view.object_view;
    light.drawing_mode = special_drawing;
    light.angle_x = 64;
    object.heading = 0;
    number = 999;  // never read in this mode
    ASSERT_TRUE(place().ok());
    EXPECT_EQ(view.object_view, object_view);
    EXPECT_EQ(view.object, about_y(-0x4000));
    // The light vector was still made: a quarter turn about x tips (0, 0, 1) onto the y axis.
    EXPECT_NEAR(std::abs(light.light_vector[1]), 1.0f, 1e-6f);
    EXPECT_NEAR(light.light_vector[2], 0.0f, 1e-6f);
}

TEST_F(PlacementTest, ObjectNumbersEndAtTheKindsTable) {
    number = 255;
    tables.set_kind_byte(9, placement_byte, 1);
    view.second = about_y(0x800);
    ASSERT_TRUE(place().ok());
    EXPECT_EQ(view.object, about_y(0x800)) << "object 255 reads kind 9";
    number = 256;
    EXPECT_THROW((void)place(), Panic);
    EXPECT_EQ(view.borrow, 0) << "the refusal lets the view work go";
    EXPECT_THROW(refuse_face_number(), Panic);
}

TEST_F(PlacementTest, DescribedCellsComeFromTheirSource) {
    const std::array<std::uint32_t, 3> words{0x04030201, 0x08070605, 0x0C0B0A09};
    Description list{1, 0, 0, words};
    auto five = described_object_cells(list, 5, tables.material_place, view);
    ASSERT_TRUE(five.ok());
    EXPECT_EQ((*five)[4], 5);
    for (std::size_t b = 5; b < described_cell_bytes; ++b) EXPECT_EQ((*five)[b], 0) << b;
    EXPECT_EQ(described_object_cells(list, 13, tables.material_place, view).error().text, described_past_cells);

    tables.set_kind_byte(2, 0, 0xAB);
    tables.set_kind_byte(2, 59, 0xCD);
    const auto row = described_object_cells({0, 0, 2, {}}, 60, tables.material_place, view);
    ASSERT_TRUE(row.ok());
    EXPECT_EQ((*row)[0], 0xAB);
    EXPECT_EQ((*row)[59], 0xCD);

    view.t1.at(0, 0) = 2.5f;
    view.kept_object_view.at(0, 0) = -1.0f;
    for (auto [matrix, value] : {std::pair{1, 2.5f}, std::pair{2, -1.0f}, std::pair{0, 1.0f}}) {
        const auto cells = described_object_cells({2, static_cast<std::uint8_t>(matrix), 0, {}}, 4, tables.material_place, view);
        ASSERT_TRUE(cells.ok());
        float f;
        std::memcpy(&f, cells->data(), 4);
        EXPECT_EQ(f, value) << matrix;
    }
    EXPECT_FALSE(described_object_cells({2, 3, 0, {}}, 4, tables.material_place, view).ok());
    EXPECT_THROW((void)described_object_cells(list, 61, tables.material_place, view), Panic);
}

TEST_F(PlacementTest, LevelsAndCellChecks) {
    set_object_levels({view, object, light}, 10, 200, 90, 7);
    EXPECT_EQ(light.minimum, 10);
    EXPECT_EQ(light.maximum, 200);
    EXPECT_EQ(light.base, 90);
    EXPECT_EQ(object.light_strength, 7);

    DescribedCells cells{};
    cells[12] = 1;
    const std::array<std::uint32_t, 4> numbers{3, 12, 4, 12};
    std::span<const std::uint32_t> list = numbers;
    EXPECT_TRUE(any_cell_set(list, cells));
    EXPECT_EQ(list.size(), 2u) << "consumed up to and including the cell found";
    list = list.subspan(1);
    EXPECT_TRUE(any_cell_set(list, cells));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(any_cell_set(list, cells));
    const std::array<std::uint32_t, 1> past{60};
    list = past;
    EXPECT_THROW(any_cell_set(list, cells), Panic);
}

}  // namespace
}  // namespace zelk::scene
