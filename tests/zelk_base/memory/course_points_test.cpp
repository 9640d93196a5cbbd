/*
 * Checks the cache of projected points and the mixing of vertex colours. A face's vertex word
 * leads to a slot, and the projection callback runs only if the slot does not already hold that
 * point. The colour test looks up bytes of the face in one or three scene tables and adds their
 * channels.
 */
#include "zelk/base/memory/course_points.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "zelk/base/memory/course_faces.hpp"

namespace zelk {
namespace {

using namespace course;

TEST(CoursePoints, SlotsAreProjectedOnlyWhenTheyHoldAnotherPoint) {
    auto tables = std::make_unique<memory::PointRecordTables>();
    int projected = 0;
    // Counts its runs and stores the point's word and, at byte 24, its double, so a value read
    // later tells which point it was made for.
    ProjectPoint project = [&](memory::PointRecordTable& table, std::uint32_t slot,
                               std::uint32_t w) -> Status {
        ++projected;
        table.set_u32(slot * 32, w);
        table.set_u32(slot * 32 + 24, w * 2);
        return ok();
    };
    // Refused until the ready byte is set. The callback does not run here, as the count of 1
    // further down shows.
    EXPECT_EQ(point_record(*tables, 5, project).error().text, no_point_records);
    (*tables)[0].set_u8(memory::point_table_ready_at, 1);
    EXPECT_EQ(point_record(*tables, 0x1005, project).value(), 6u);
    EXPECT_EQ(point_record(*tables, 0x1005, project).value(), 6u);
    EXPECT_EQ(projected, 1);
    // 0x1005 and 0x2005 share a slot, so the second pushes out the first and has to be projected
    // again, though the record number stays 6.
    EXPECT_EQ(point_record(*tables, 0x2005, project).value(), 6u);  // same slot, another point
    EXPECT_EQ(projected, 2);

    CourseTables course;
    ASSERT_TRUE(course.faces.set_byte_length(64).ok());
    // Little-endian bytes of 0x3007, written at byte 16 as the fourth vertex word of face 0. The
    // cached value is its double, 0x600E.
    std::uint8_t word[4] = {0x07, 0x30, 0, 0};
    ASSERT_TRUE(shared_table::write_course_bytes(course, course.faces, 4 + 4 * 3, word).ok());
    EXPECT_EQ(cached_point_value(course.faces, *tables, 0, 3, project).value(), 0x3007u * 2);
    EXPECT_EQ(cached_point_value(course.faces, *tables, 1, 0, project).error().text, outside);
    ProjectPoint refuse = [](memory::PointRecordTable&, std::uint32_t, std::uint32_t) -> Status {
        return Error::bad_input("projection refused");
    };
    // Point 9 is not in the cache, so the callback has to run, and its error is handed on
    // unchanged.
    EXPECT_EQ(point_record(*tables, 9, refuse).error().text, "projection refused");
}

TEST(CoursePoints, VertexColoursUseOneOrThreeTables) {
    SceneColourTables tables;
    tables.colour[1] = 0xFF8000F0;
    tables.second[2] = 0x00900020;
    tables.third[3] = 0x00000101;
    std::array<std::uint8_t, 64> face{};
    for (int i = 0; i < 4; ++i) {
        // Bytes 20, 40 and 44 on hold the four vertices' indices into the three tables, and bytes
        // 34 to 37 the extras.
        face[20 + i] = 1;
        face[40 + i] = 2;
        face[44 + i] = 3;
        face[34 + i] = static_cast<std::uint8_t>(9 + i);
    }
    auto plain = session::gather_vertex_colours(tables, std::span<const std::uint8_t, 64>(face),
                                                [](const VertexColours& v) { return v; });
    EXPECT_EQ(plain.colours[0], 0xFF8000F0u);
    EXPECT_EQ(plain.extras, (std::array<std::uint32_t, 4>{9, 10, 11, 12}));
    // While byte 2 was 0, the first table's colour came out alone; with 4 here, all three tables
    // are added channel by channel.
    face[2] = 4;
    auto mixed = vertex_colours(tables, std::span<const std::uint8_t, 64>(face));
    // Red 0x80 + 0x90 caps at 0xFF; blue 0xF0 + 0x20 caps, then + 1 stays capped; green 0 + 1.
    EXPECT_EQ(mixed.colours[3], 0xFFFF01FFu);
}

}  // namespace
}  // namespace zelk
