/*
 * Writes small course files into the temporary game folder, runs load_level and checks the tables
 * it leaves in the session. CourseFileBuilder makes the bytes, and its header counts can be
 * overwritten to disagree with the data that follows. The tests go from choosing between the
 * packed and unpacked copies, through the split into records, faces and scene points, to the
 * refusals and the changes made to the data after reading: the sorting of records and the clearing
 * of bytes in marker faces.
 */
#include "race/level/load_level.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "level_fixture.hpp"
#include "logfile/damaged_file.hpp"
#include "scene/course/course_number.hpp"
#include "scene/file_numbers_store.hpp"
#include "zelk/core/race/course_file.hpp"

namespace zelk::race {
namespace {

using test::CourseFace;
using test::CourseFileBuilder;

// Fixture for course 7, the number the tests also use when they write their files. The course is
// chosen in SetUp, so a test only has to write a file and call load().
class LoadLevel : public test::LevelTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because it builds the path texts and hands them to the
        // scene.
        LevelTest::SetUp();
        set_course_number(7, *session, *scene);
    }
    // A small course: two points, a polygon face and a record.
    static CourseFileBuilder small_course(std::uint8_t kind = 3) {
        // The counts follow the added items, giving 2 points, 1 face and 1 record. Tests that need
        // other counts change the returned builder before writing it.
        CourseFileBuilder course;
        course.add_point(10, 20, 30);
        course.add_point(-1, -2, -3);
        course.add_face(CourseFace::polygon(kind).set_u32(4, 1));
        course.add_record(9, {1, 2, 3, 4, 5, 6, 7});
        return course;
    }
    // Reading can fail in two ways, an error or an empty result. Either marks the test as failed
    // and returns an empty vector, so callers check the size before indexing.
    std::vector<std::uint8_t> table_bytes(const SharedTable& table, std::size_t at, std::size_t count) {
        auto bytes = shared_table::read_bytes(table, at, count);
        EXPECT_TRUE(bytes.ok() && bytes->has_value());
        return bytes.ok() && bytes->has_value() ? **bytes : std::vector<std::uint8_t>{};
    }
    // A failed read gives 0, but table_bytes has already recorded the failure, so an expected 0
    // cannot pass by accident.
    std::uint32_t table_word(const SharedTable& table, std::size_t at) {
        auto bytes = table_bytes(table, at, 4);
        std::uint32_t word = 0;
        if (bytes.size() == 4) std::memcpy(&word, bytes.data(), 4);
        return word;
    }
    Status load() { return load_level(*session, *scene); }
};

TEST_F(LoadLevel, TheUnpackedCopyWinsOverThePackedOne) {
    CourseFileBuilder packed = small_course();
    // Gives the packed copy two faces against the unpacked copy's one, so the face count tells
    // which copy was loaded.
    packed.add_face(CourseFace::polygon(1));
    test::write_course(dir, 7, packed, true);
    test::write_course(dir, 7, small_course(), false);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(session->course_header.read()->counts.face_count, 1u);
    EXPECT_EQ(session->course.faces.byte_length(), 64u);
}

TEST_F(LoadLevel, ThePackedCopySpreadsOverTheTables) {
    test::write_course(dir, 7, small_course(), true);
    ASSERT_TRUE(load().ok());
    const course::CourseHeader header = *session->course_header.read();
    EXPECT_EQ(header.counts.record_count, 1u);
    EXPECT_EQ(header.counts.face_count, 1u);
    EXPECT_EQ(header.scene_point_count(), 2u);
    // A record takes 32 bytes, the cell word and seven values, so the values 1 and 7 sit at bytes
    // 4 and 28. A face takes 64 bytes.
    EXPECT_EQ(table_word(session->course.faces, 0), 3u);
    EXPECT_EQ(table_word(session->course.faces, 4), 1u);
    EXPECT_EQ(table_word(session->course.records, 4), 1u);
    EXPECT_EQ(table_word(session->course.records, 28), 7u);
    // The scene points take the rest of the buffer, from the faces' end.
    EXPECT_EQ(session->course.scene_points.byte_length(), course_file::buffer_size - 256 - 32 - 64);
    // A point is three words, so byte 12 is the second point's x, stored as a signed -1, and byte
    // 8 is the first point's z.
    EXPECT_EQ(static_cast<std::int32_t>(table_word(session->course.scene_points, 12)), -1);
    EXPECT_EQ(table_word(session->course.scene_points, 8), 30u);
    const auto cells = *session->record_cells.read();
    // The only record is in cell 9, and first and last are both inclusive indexes, so both are 0.
    // A cell with no records holds course::none.
    EXPECT_EQ(cells.first[9], 0u);
    EXPECT_EQ(cells.last[9], 0u);
    EXPECT_EQ(cells.first[8], course::none);
    EXPECT_EQ(session->scene_vars.built(), true);
}

TEST_F(LoadLevel, NoReadableCopyIsTheStageUnreadable) {
    const std::string log_line = "race::load_level: the course data \"srclvls\\level07\\cdat00c\" could not be read";
    {
        auto missing = load();
        ASSERT_FALSE(missing.ok());
        EXPECT_EQ(missing.error(), Error::recoverable(std::string(stage_unreadable)));
        EXPECT_EQ(program_log.last(), log_line);
    }
    // A packed copy counts only when it begins "SQSL".
    std::vector<std::uint8_t> not_packed = small_course().packed();
    // Only the first byte is changed, so the refusal comes from the opening letters and not from
    // the data behind them.
    not_packed[0] = 'X';
    dir.write(test::packed_course_path(7), not_packed);
    program_log.clear();
    auto unpacked = load();
    ASSERT_FALSE(unpacked.ok());
    EXPECT_EQ(unpacked.error().text, stage_unreadable);
    EXPECT_EQ(program_log.last(), log_line);
}

TEST_F(LoadLevel, ADamagedPackedStreamIsReportedInTheProgramLog) {
    // A stream that promises more words than its codes give.
    std::vector<std::uint8_t> damaged = {'S', 'Q', 'S', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0, 0};
    dir.write(test::packed_course_path(7), damaged);
    auto result = load();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), Error::recoverable(std::string(files::damaged_file_notice)));
    // The position 0 makes rfind a test of how the line begins; what follows the colon is left
    // open. The returned error carries only the general notice, while the log line names the file.
    EXPECT_EQ(program_log.last().rfind("files: the packed file files\\levels\\level07\\cdat00c.sq is damaged: ", 0), 0u)
        << program_log.last();
}

// One pair of header counts with the error expected for it. PrintTo makes a failing case show its
// name instead of its raw bytes.
struct HeaderCase {
    const char* name;
    std::uint32_t records;
    std::uint32_t faces;
    ErrorKind kind;
    std::string_view text;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

class HeaderChecks : public LoadLevel, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderChecks, CountsThatCannotBeAreRefusedWithoutReadingPastATable) {
    CourseFileBuilder course = small_course();
    // Overwrites only the counts; the course still carries the data of one record and one face.
    course.record_count = GetParam().records;
    course.face_count = GetParam().faces;
    test::write_course(dir, 7, course);
    auto result = load();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, GetParam().kind);
    EXPECT_EQ(result.error().text, GetParam().text);
}

// The sizes are worked out in 32 bits, at 32 bytes a record and 64 a face. 0x3FFFFFF faces come to
// 0xFFFFFFC0, which is -64, and 0x7FFFFFF records to 0xFFFFFFE0, which is -32, so the next table
// would start too early. 0x8000001 records wrap to just 32 bytes, which passes the placing and is
// refused by the count itself.
INSTANTIATE_TEST_SUITE_P(
    Course, HeaderChecks,
    ::testing::Values(
        HeaderCase{"FacesPastTheRoom", 0, 0x3C000, ErrorKind::Recoverable, course_file::points_past_room},
        HeaderCase{"FacesThatWrapBelowTheRecords", 0, 0x3FFFFFF, ErrorKind::Recoverable,
                   course_file::faces_before_start},
        HeaderCase{"RecordsThatWrap", 0x7FFFFFF, 1, ErrorKind::Recoverable, course_file::records_before_start},
        HeaderCase{"NoFaces", 1, 0, ErrorKind::BadInput, course::lit_count_bad},
        HeaderCase{"RecordsWhoseBytesWrapToOne", 0x8000001, 1, ErrorKind::BadInput, course_file::too_many_records}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadLevel, RecordsThatWrapStoreTheirOneRecordBeforeTheRefusal) {
    CourseFileBuilder course = small_course();
    course.record_count = 0x8000001;
    test::write_course(dir, 7, course);
    ASSERT_FALSE(load().ok());
    // 0x8000001 times 32 is 0x100000020, cut to 0x20: one record's bytes. Both tables are already
    // stored when the count is refused, so a failed load does not leave the session as it was.
    EXPECT_EQ(session->course.records.byte_length(), 32u);
    EXPECT_EQ(session->course.faces.byte_length(), 64u);
}

TEST_F(LoadLevel, MarkerFacesLoseTheirLitBytesAndOtherFacesStayWhole) {
    CourseFileBuilder course = small_course();
    CourseFace dirty = CourseFace::mark(62, 0);
    CourseFace polygon = CourseFace::polygon(2);
    // Bytes 16 and 60 lie just outside the cleared ranges 17 to 19 and 48 to 59, so they catch a
    // range that is one byte too wide.
    for (std::size_t at : {17u, 18u, 19u, 48u, 53u, 59u, 60u, 16u}) {
        dirty.set_u8(at, 0xAB);
        polygon.set_u8(at, 0xAB);
    }
    course.add_face(dirty);
    course.add_face(polygon);
    test::write_course(dir, 7, course);
    ASSERT_TRUE(load().ok());
    // Face 0 is the polygon from small_course, so the marker face starts at byte 64 and the second
    // polygon at 128.
    const auto mark = table_bytes(session->course.faces, 64, 64);
    const auto plain = table_bytes(session->course.faces, 128, 64);
    ASSERT_EQ(mark.size(), 64u);
    for (std::size_t at = 0; at < 64; ++at) {
        const bool cleared = (at >= 17 && at <= 19) || (at >= 48 && at <= 59);
        EXPECT_EQ(mark[at], cleared ? 0 : dirty.bytes[at]) << at;
        EXPECT_EQ(plain[at], polygon.bytes[at]) << at;
    }
}

TEST_F(LoadLevel, RecordsAreSortedByCellAndIndexed) {
    CourseFileBuilder course;
    course.add_face(CourseFace::polygon());
    course.add_record(5, {1});
    course.add_record(3, {2});
    course.add_record(5, {3});
    test::write_course(dir, 7, course);
    ASSERT_TRUE(load().ok());
    // The order becomes cell 3 with value 2, then cell 5 with 1 and 3. Records of one cell keep
    // their order from the file, and their first values sit 32 bytes apart.
    EXPECT_EQ(table_word(session->course.records, 4), 2u);
    EXPECT_EQ(table_word(session->course.records, 36), 1u);
    EXPECT_EQ(table_word(session->course.records, 68), 3u);
    const auto cells = *session->record_cells.read();
    EXPECT_EQ(cells.first[3], 0u);
    EXPECT_EQ(cells.last[3], 0u);
    EXPECT_EQ(cells.first[5], 1u);
    EXPECT_EQ(cells.last[5], 2u);
}

TEST_F(LoadLevel, NoRecordsLeaveEveryCellEmpty) {
    CourseFileBuilder course;
    course.add_face(CourseFace::polygon());
    course.add_point(1, 2, 3);
    test::write_course(dir, 7, course);
    ASSERT_TRUE(load().ok());
    const auto cells = *session->record_cells.read();
    for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(cells.first[k], course::none) << k;
    EXPECT_EQ(session->course.records.byte_length(), 0u);
    // 320 is the 256 bytes before the tables plus one 64-byte face; with no records, nothing lies
    // between.
    EXPECT_EQ(session->course.scene_points.byte_length(), course_file::buffer_size - 320);
    EXPECT_EQ(table_word(session->course.scene_points, 0), 1u);
}

TEST_F(LoadLevel, ATruncatedFileReadsAsZerosPastItsEnd) {
    CourseFileBuilder course = small_course();
    course.face_count = 1000;
    std::vector<std::uint8_t> bytes = course.bytes();
    // Cuts the file to 300 bytes while its header promises 1000 faces, or 64000 bytes. The load
    // still succeeds, and the last word of the table, at 63996, reads as zero.
    bytes.resize(300);
    dir.write(test::unpacked_course_path(7), bytes);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(session->course.faces.byte_length(), 64000u);
    EXPECT_EQ(table_word(session->course.faces, 63996), 0u);
}

}  // namespace
}  // namespace zelk::race
