#include "zelk/core/race/scene_points.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "zelk/test/program_lines.hpp"

namespace zelk {
namespace {

using namespace race::scene_points;

// Course records of 64 bytes holding 0x40 + i at byte i, and `count` points whose byte j of the
// region is j (so every read shows where its bytes came from).
struct Points {
    explicit Points(std::size_t count = 10) {
        std::vector<std::uint8_t> records(64);
        std::iota(records.begin(), records.end(), std::uint8_t{0x40});
        EXPECT_TRUE(shared_table::replace_all(tables.records, records).ok());
        std::vector<std::uint8_t> points(12 * count);
        std::iota(points.begin(), points.end(), std::uint8_t{0});
        EXPECT_TRUE(shared_table::replace_all(tables.scene_points, points).ok());
    }
    CourseTables tables;
    PointOverlay overlay;
};

Point bytes_from(std::uint8_t first) {
    std::array<std::uint8_t, 12> bytes{};
    std::iota(bytes.begin(), bytes.end(), first);
    Point point;
    std::memcpy(point.data(), bytes.data(), 12);
    return point;
}

TEST(ScenePoints, PointsByNumberAndTheWrappedAddresses) {
    Points p;
    EXPECT_EQ(point_at(p.tables, p.overlay, 2, "test").value(), bytes_from(24));
    // Point -1: the last 12 bytes of the course records.
    EXPECT_EQ(point_at(p.tables, p.overlay, 0xFFFFFFFFu, "test").value(), bytes_from(0x40 + 52));
    // 12n = 2^32 + 8: region bytes 8 to 19.
    EXPECT_EQ(point_at(p.tables, p.overlay, 0x15555556u, "test").value(), bytes_from(8));
    EXPECT_TRUE(p.overlay.bytes.empty());
}

TEST(ScenePoints, RefusalsNameTheReadInTheLog) {
    Points p(2);
    test::ProgramLines lines;
    const auto before = point_at(p.tables, p.overlay, 0xFFFFFFFEu, "here.cpp:1");
    ASSERT_FALSE(before.ok());
    EXPECT_EQ(before.error().text, "a read outside the scene points");
    EXPECT_EQ(lines.last(),
              "scene points: a read outside the scene points of 12 bytes at 0xd1ffffe8; the points at 0xd2000000, 24 "
              "bytes; from here.cpp:1");
    // A point whose last bytes lie past the table.
    ASSERT_TRUE(p.tables.scene_points.set_byte_length(30).ok());
    const auto past = point_at(p.tables, p.overlay, 2, "there");
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a read outside the scene points");

    CourseTables empty;
    const auto absent = point_at(empty, p.overlay, 0, "x");
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().text, "no scene points");
}

TEST(ScenePoints, TheOverlayHoldsTheDrawingsOwnPoints) {
    Points p;
    p.overlay.start = 30;  // inside point 2
    // Point 2 straddles the start: bytes 24..29 from the table, 30..35 from the overlay, which
    // grows to hold them as copies of the table's.
    EXPECT_EQ(point_at(p.tables, p.overlay, 2, "t").value(), bytes_from(24));
    EXPECT_EQ(p.overlay.bytes.size(), 6u);
    p.overlay.bytes[0] = 0xAA;  // the drawing changed byte 30
    Point changed = bytes_from(24);
    reinterpret_cast<std::uint8_t*>(changed.data())[6] = 0xAA;
    EXPECT_EQ(point_at(p.tables, p.overlay, 2, "t").value(), changed);
    // A point past the overlay's length grows it to that point's end with the table's bytes.
    EXPECT_EQ(point_at(p.tables, p.overlay, 5, "t").value(), bytes_from(60));
    ASSERT_EQ(p.overlay.bytes.size(), 42u);
    EXPECT_EQ(p.overlay.bytes[41], 71);
    EXPECT_EQ(p.overlay.bytes[0], 0xAA);
    // Below the start nothing comes from the overlay.
    EXPECT_EQ(point_at(p.tables, p.overlay, 1, "t").value(), bytes_from(12));
}

TEST(ScenePoints, CoordinatesReadAlone) {
    Points p(1);
    EXPECT_EQ(coordinate_at(p.tables, p.overlay, 0, 2, "t").value(), bytes_from(0)[2]);
    EXPECT_FALSE(coordinate_at(p.tables, p.overlay, 1, 0, "t").ok());
}

}  // namespace
}  // namespace zelk
