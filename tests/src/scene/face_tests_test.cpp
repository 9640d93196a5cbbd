// Face tests: the back-face test triangle by triangle with its compare, and the depth sort key
// in the thread's rounding mode.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "scene/face_tests.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::scene {
namespace {

struct FaceTest : ::testing::Test {
    std::unique_ptr<PointTable> table = std::make_unique<PointTable>();
    PolygonWork work;
    FaceTriangle last;
    void SetUp() override { table->set_u8(memory::point_table_ready_at, 1); }
    // Object point k at view-space (x, y, z).
    void point(std::uint32_t k, float x, float y, float z) {
        write_record(*table, record_at(4096 + k), {0, 0, x, y, z, 0});
    }
    Result<bool> away(std::vector<std::uint32_t> numbers) { return faces_away(work, *table, 1, numbers, last); }
};

TEST_F(FaceTest, TheCompareDecidesEachTriangle) {
    point(0, 0, 0, 10);
    point(1, 1, 0, 10);
    point(2, 0, 1, 10);
    point(3, 1, 1, 10);
    point(4, 0, 0, std::numeric_limits<float>::quiet_NaN());
    point(5, 0, 0, 20);  // on the line from the eye through point 0: a degenerate triangle
    const auto s_of = [&](std::vector<std::uint32_t> numbers) { return *away(numbers); };
    // 0, 2, 1 winds the other way: n = (0, 0, -1), s = -10 <= 0, so it is seen.
    // 0, 1, 2: n = (0, 0, 1), s = 10 > 0, so it turns away.
    EXPECT_TRUE(s_of({0, 1, 2}));
    EXPECT_FALSE(s_of({0, 2, 1}));
    EXPECT_TRUE(s_of({0, 1})) << "fewer than 3 points turn away";
    EXPECT_EQ(work.vertex_count, 2);
    EXPECT_TRUE(s_of({0, 4, 1})) << "a NaN turns away";
    EXPECT_FALSE(s_of({0, 5, 1})) << "s exactly 0 is seen";
    // A quad whose first triangle turns away and whose second is seen: its last triangle is the second.
    EXPECT_FALSE(s_of({0, 1, 2, 3}));
    EXPECT_EQ(last.points[2], (std::array<float, 3>{1, 1, 10}));
    EXPECT_EQ(last.normal, (std::array<float, 3>{0, 0, -1}));
    const auto illegal = away({0, 0x80000000u, 1});
    EXPECT_EQ(illegal.error().code, illegal_point_code);
    EXPECT_EQ(illegal.error().text, illegal_point);
    EXPECT_EQ(faces_away(work, *table, 0, std::vector<std::uint32_t>{0, 1, 2}, last).error().text, "no face or no records");
}

TEST_F(FaceTest, SortKeysSumTheDepthsAndRoundByTheMode) {
    std::array<float, 256> factors{};
    factors.fill(0.25f);
    point(0, 0, 0, 10.5f);
    point(1, 0, 0, 11.0f);
    point(2, 0, 0, 11.0f);
    const std::vector<std::uint32_t> numbers{0, 1, 2};  // 32.5 x 0.25 = 8.125
    work.vertex_count = 255;
    EXPECT_EQ(*face_sort_key(work, *table, 1, factors, numbers, 3), 8);
    EXPECT_EQ(work.sort_key, 8);
    x87::load_control_word(x87::initial_control_word | 0x0800);  // up
    EXPECT_EQ(*face_sort_key(work, *table, 1, factors, numbers, 3), 9);
    x87::load_control_word(x87::initial_control_word);
    work.vertex_count = 256;
    EXPECT_EQ(face_sort_key(work, *table, 1, factors, numbers, 3).error().text, key_refused);
}

TEST(FacePointNumbers, AFaceIsReadWholeOrRefusedByItsSize) {
    // Two faces of 64 bytes: a header and three vertex records each, the point numbers 7, 8, 9 and
    // 10, 11, 12 at the records' first words.
    std::vector<std::uint8_t> bytes(128, 0);
    for (std::uint32_t k = 0; k < 6; ++k) {
        const std::uint32_t number = 7 + k;
        std::memcpy(bytes.data() + 64 * (k / 3) + 16 + 16 * (k % 3), &number, 4);
    }
    SharedTable faces("no objects' faces", 0x1000);
    ASSERT_TRUE(shared_table::replace_all(faces, bytes).ok());
    const auto numbers = face_point_numbers(faces, 1, 3);
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers.value(), (std::vector<std::uint32_t>{7, 8, 9}));
    EXPECT_EQ(face_point_numbers(faces, 65, 3).value(), (std::vector<std::uint32_t>{10, 11, 12}));

    const struct {
        std::uint32_t address, count;
        std::string_view error;
    } refused[] = {
        {65, 4, shared_table::outside_object_faces},  // one record past the table's end
        {1, 0x10000000, face_too_many_vertices},
        {0xFFFFFF00u, 0x10, face_too_many_vertices},   // its end past 32 bits
    };
    for (const auto& c : refused) {
        const auto read = face_point_numbers(faces, c.address, c.count);
        ASSERT_FALSE(read.ok()) << c.address << " " << c.count;
        EXPECT_EQ(read.error().text, c.error) << c.address << " " << c.count;
    }
}

TEST_F(FaceTest, TheFaceTestTurnsAShortFaceAwayBeforeReadingIt) {
    // One face of three vertex records (points 0, 2, 1: seen) at address 1; the table ends there.
    std::vector<std::uint8_t> bytes(64, 0);
    for (const auto& [k, number] : {std::pair{0u, 0u}, std::pair{1u, 2u}, std::pair{2u, 1u}})
        std::memcpy(bytes.data() + 16 + 16 * k, &number, 4);
    SharedTable faces("no objects' faces", 0x1000);
    ASSERT_TRUE(shared_table::replace_all(faces, bytes).ok());
    point(0, 0, 0, 10);
    point(1, 1, 0, 10);
    point(2, 0, 1, 10);
    std::vector<std::uint32_t> numbers{99};
    // A two-vertex face past the table's end faces away: nothing of it is read.
    EXPECT_TRUE(*face_faces_away(work, *table, 1, faces, 0x800, 2, numbers, last));
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(work.vertex_count, 2);
    EXPECT_FALSE(*face_faces_away(work, *table, 1, faces, 1, 3, numbers, last));
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(face_faces_away(work, *table, 1, faces, 0x800, 3, numbers, last).error().text,
              shared_table::outside_object_faces);
    EXPECT_EQ(face_faces_away(work, *table, 0, faces, 0x800, 2, numbers, last).error().text, "no face or no records");
}

}  // namespace
}  // namespace zelk::scene
