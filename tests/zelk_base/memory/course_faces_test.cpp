/*
 * Checks the readers and searches that work on the course's face and record tables. A ground
 * search goes from a position to a cell key, from the key's kind to a run of records, from the
 * matching record to a run of faces, and from a face to edge tests. The fixture builds 16 faces of
 * 64 bytes and 8 records of 32 bytes and logs the edges asked about, so the tests can check the
 * order of the work as well as its result. Others cover lit faces, nearby records, detail levels
 * and rounding.
 */
#include "zelk/base/memory/course_faces.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace course;

// A small synthetic course: faces and records written into the session's course tables, the
// kind tables and counts beside them, and an edge test that logs the edges it is asked about.
class CourseTest : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = session::build_session();
    test::ReportCatcher reports;
    KindTables kinds;
    CourseCounts counts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<std::uint32_t> cells_asked;
    bool edges_pass = true;
    // Logs the two vertex words of each edge and answers with edges_pass, read through this at
    // call time, so a test can change the answer later. The second operation does nothing and
    // succeeds.
    GroundOps ops{[this](std::uint32_t a, std::uint32_t b, std::uint32_t, std::uint32_t) -> Result<bool> {
                      edges.emplace_back(a, b);
                      return edges_pass;
                  },
                  [](GroundProbe&, std::uint32_t, std::uint32_t) { return ok(); }};

    void SetUp() override {
        kinds.first.fill(none);
        kinds.last.fill(none);
        ASSERT_TRUE(s->course.faces.set_byte_length(16 * face_size).ok());
        ASSERT_TRUE(s->course.records.set_byte_length(8 * record_size).ok());
        // Record count first, then face count; both match the table lengths set above. The
        // searches check runs against these counts, so they must be changed together with the
        // lengths.
        counts = {8, 16};
        for (std::uint32_t r = 0; r < 8; ++r) set_record(r, none, none, none);
    }
    // Copies the value in the machine's byte order. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void put(SharedTable& table, std::size_t at, std::uint32_t value) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        ASSERT_TRUE(shared_table::write_course_bytes(s->course, table, at, bytes).ok());
    }
    // The kind is byte 0 and the four vertex words lie at bytes 4, 8, 12 and 16. The top byte of
    // the last word is a field of its own, read by face_top_byte.
    void set_face(std::uint32_t f, std::uint8_t kind, std::array<std::uint32_t, 4> w) {
        std::uint8_t k[1] = {kind};
        ASSERT_TRUE(shared_table::write_course_bytes(s->course, s->course.faces, f * 64, k).ok());
        for (std::size_t i = 0; i < 4; ++i) put(s->course.faces, f * 64 + 4 + 4 * i, w[i]);
    }
    // The key lies at byte 0 and the face run at bytes 8 and 12. Both ends belong to the run, so
    // first == last is a run of one face.
    void set_record(std::uint32_t r, std::uint32_t key, std::uint32_t first, std::uint32_t last) {
        put(s->course.records, r * 32, key);
        put(s->course.records, r * 32 + 8, first);
        put(s->course.records, r * 32 + 12, last);
    }
    // Makes record r the one record of the cell's kind.
    void cell(std::uint32_t key, std::uint32_t r, std::uint32_t first, std::uint32_t last) {
        // A second call with a key of the same kind replaces the kind's run, and the earlier
        // record is then no longer found through it.
        set_record(r, key, first, last);
        kinds.first[cell_kind(key)] = r;
        kinds.last[cell_kind(key)] = r;
    }
};

TEST_F(CourseTest, FieldReadersAreBoundedByTheByteLength) {
    set_face(15, 3, {1, 2, 3, 0x04000000});
    EXPECT_EQ(face_word_1(s->course.faces, 15).value(), 1u);
    EXPECT_EQ(face_top_byte(s->course.faces, 15).value(), 4u);
    EXPECT_EQ(face_vertex_words(s->course.faces, 15).value(),
              (std::array<std::uint32_t, 4>{1, 2, 3, 0x04000000}));
    // Byte 15 * 64 + 63 = 1023 is the last of the table's 1024, so offset 64 is refused.
    EXPECT_EQ(face_byte(s->course.faces, 15, 63).value(), 0u);
    EXPECT_EQ(face_byte(s->course.faces, 15, 64).error().text, outside);
    // Here offset 68 gives byte 4 of the same face, so it wraps within the 64 bytes where
    // face_byte refuses.
    EXPECT_EQ(face_byte_at(s->course.faces, 15, 64 + 4).value(), 1u);
    // The word would start at byte 1021 and end at 1024, one byte past the table: its whole width
    // has to fit, not just its start.
    EXPECT_EQ(face_word_at(s->course.faces, 15, 61).error().text, outside);
    EXPECT_EQ(face_word_1(s->course.faces, 16).error().text, outside);
    EXPECT_EQ(face_word_1(s->course.faces, 0xFFFFFFFF).error().text, outside);  // no 32-bit wrap
    // Each byte comes back times 256, so kind 3 gives 768. The three results stand alone: offset
    // 64 fails without spoiling the other two.
    auto three = face_three_bytes(s->course.faces, 15, {0, 4, 64});
    EXPECT_EQ(three[0].value(), 3u * 256);
    EXPECT_EQ(three[1].value(), 256u);
    EXPECT_FALSE(three[2].ok());
    EXPECT_EQ(record_face_run(s->course.records, 7).value(), (FaceRun{none, none}));
    EXPECT_EQ(record_face_run(s->course.records, 8).error().text, outside);
    EXPECT_EQ(face_word_1(s->object_faces, 0).error().text, "no objects' faces");

    FirstErrorSlot slot;
    // A refused read gives 0, which looks like a real byte; only the slot tells them apart, so it
    // has to be checked after the reads.
    EXPECT_EQ(byte_or_first_error(s->course.faces, 15 * 64, slot), 3);
    EXPECT_EQ(byte_or_first_error(s->course.faces, 16 * 64, slot), 0);
    EXPECT_EQ(byte_or_first_error(s->course.info, 0, slot), 0);
    EXPECT_EQ(slot.read(), std::string(outside));  // the first refusal stays
}

TEST_F(CourseTest, CellRecordsAreFoundWithinTheirKind) {
    std::uint32_t key = cell_key(0x00400000, 0x00600000);
    EXPECT_EQ(find_cell_record(s->course, kinds, counts, key).value(), std::nullopt);  // kind without records
    kinds.first[cell_kind(key)] = 2;
    kinds.last[cell_kind(key)] = 4;
    // Records 2 to 4 are the kind's run, and only record 3 carries the key. With key + 1 there,
    // the search finds nothing, which is an empty success and not an error.
    set_record(3, key, 0, 0);
    EXPECT_EQ(find_cell_record(s->course, kinds, counts, key).value(), 3u);
    set_record(3, key + 1, 0, 0);
    EXPECT_EQ(find_cell_record(s->course, kinds, counts, key).value(), std::nullopt);
    // The last number is itself part of the run, so 8 with 8 records is already one too far.
    kinds.last[cell_kind(key)] = 8;  // equal to g_courseRecordCount
    EXPECT_EQ(find_cell_record(s->course, kinds, counts, key).error().text, kind_records_bad);
    kinds.last[cell_kind(key)] = 1;  // ends before it begins
    EXPECT_EQ(find_cell_record(s->course, kinds, counts, key).error().text, kind_records_bad);
}

TEST_F(CourseTest, GroundSearchVisitsTheNineCellsInOrder) {
    // 0x00A00000 is five cells of 0x00200000, and the small addends keep the point inside cell (5,
    // 5).
    std::uint32_t x = 0x00A00000 + 5, z = 0x00A00000 + 7;  // cell (5, 5)
    // Every cell is searched and missed: faces of kind 16 record the cell they belong to.
    std::uint32_t r = 0;
    std::vector<std::uint32_t> expected;
    for (auto [dx, dz] : ground_cells) {
        std::uint32_t key = cell_key(x + dx * cell_units, z + dz * cell_units);
        // Eight records serve nine cells, so the ninth has none and is passed over. Record r holds
        // only face r, which lets hit_face tell the cell it came from.
        if (r < 8) {
            cell(key, r, r, r);
            set_face(r, 16, {r, r + 100, r + 200, r + 300});
            expected.push_back(key);
        }
        ++r;
    }
    GroundProbe probe;
    ASSERT_TRUE(ground_face(s->course, kinds, counts, ops, probe, x, z).ok());
    EXPECT_FALSE(probe.hit);
    EXPECT_TRUE(edges.empty());  // kind 16 is never tested, whatever its edges

    // The sixth cell in order, (+1, +1), holds a triangle: three edges and the hit.
    set_face(5, 2, {10, 11, 12, 12});
    GroundStats stats;
    stats.on = true;
    ASSERT_TRUE(ground_face(s->course, kinds, counts, ops, probe, x, z, &stats).ok());
    EXPECT_TRUE(probe.hit);
    EXPECT_EQ(probe.hit_face, 5u);
    EXPECT_EQ(edges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{10, 11}, {11, 12}, {12, 10}}));
    EXPECT_EQ(probe.plane, (std::array<std::uint32_t, 3>{10, 11, 12}));
    EXPECT_EQ(stats.searches.load(), 1u);
    EXPECT_EQ(stats.hits.load(), 1u);

    // A quadrangle whose shared edge fails is the second triangle.
    edges.clear();
    set_face(5, 2, {10, 11, 12, 13});
    edges_pass = false;
    // Refuses only the edge from 11 to 12, in that direction, which the quadrangle's two triangles
    // share.
    ops.edge_passed = [this](std::uint32_t a, std::uint32_t b, std::uint32_t, std::uint32_t) -> Result<bool> {
        edges.emplace_back(a, b);
        return !(a == 11 && b == 12);
    };
    ASSERT_TRUE(ground_face(s->course, kinds, counts, ops, probe, x, z).ok());
    // The shared edge is asked first. As it fails, the search turns to triangle 13, 12, 11 and
    // asks just its other two sides, 13-12 and 11-13. The plane keeps that reversed vertex order.
    EXPECT_EQ(probe.triangle, 1);
    EXPECT_EQ(probe.plane, (std::array<std::uint32_t, 3>{13, 12, 11}));
    EXPECT_EQ(edges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{11, 12}, {13, 12}, {11, 13}}));

    // The hint face is tried first.
    edges.clear();
    probe.hint_face = 5;
    ASSERT_TRUE(ground_face(s->course, kinds, counts, ops, probe, x, z).ok());
    // Three edges mean that face 5 was tested once in this call, not again when its cell came up.
    EXPECT_EQ(edges.size(), 3u);
}

TEST_F(CourseTest, GroundSearchRefusesRunsPastTheFaceCount) {
    std::uint32_t x = 0x00A00000, z = 0x00A00000;
    // Face 16 is one past the last of 16 faces, and the run includes its end, so the search
    // refuses it.
    cell(cell_key(x, z), 0, 3, 16);
    GroundProbe probe;
    EXPECT_EQ(ground_face(s->course, kinds, counts, ops, probe, x, z).error().text, faces_past_count);
    // An edge test that fails with an error ends the search with that error; it must not pass for
    // a missed face.
    ops.edge_passed = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) -> Result<bool> {
        return Error::bad_input("edge refused");
    };
    cell(cell_key(x, z), 0, 3, 3);
    set_face(3, 0, {1, 2, 3, 3});
    EXPECT_EQ(ground_face(s->course, kinds, counts, ops, probe, x, z).error().text, "edge refused");
}

TEST(LitFaceList, AppendsUntilFullAndRefusesACountPastTheRoom) {
    sections::LitFaceList list;
    // Face f is stored as f + 10, so the 256th entry, faces[255], holds 265.
    for (std::uint32_t f = 0; f < sections::lit_face_room; ++f) ASSERT_TRUE(sections::append_lit_face(list, f + 10));
    EXPECT_EQ(list.count, 256u);
    EXPECT_EQ(list.faces[255], 265u);
    ASSERT_TRUE(sections::append_lit_face(list, 7));  // full: dropped, still a success
    EXPECT_EQ(list.count, 256u);
    // A count above the room cannot come from appending, which stops at 256. It is refused and
    // left as it was, whereas a count of exactly 256 just drops the face.
    list.count = 257;
    const Status past = sections::append_lit_face(list, 7);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, sections::lit_count_past_room);
    EXPECT_EQ(list.count, 257u);
}

TEST_F(CourseTest, LitFacesResetOnceAndMoveTheCounterOnce) {
    set_face(2, 0xFF, {1, 2, 3, 0x07000000});
    put(s->course.faces, 2 * 64 + 48, 0x12345678);
    set_face(3, 0x05, {1, 2, 3, 0x07000000});  // not lit: kept
    InlineSection<sections::LitFaceList> lit;
    // Only the count is set and no face is entered in the list, yet face 2 is reset: its kind 0xFF
    // marks it, and face 3 with kind 5 keeps its top byte.
    lit.write()->count = 1;
    // Read after the setup writes, so that only the reset could move it.
    std::uint64_t changes = s->course.face_changes.load();
    ASSERT_TRUE(reset_lit_faces(s->course, counts, lit).ok());
    EXPECT_EQ(face_top_byte(s->course.faces, 2).value(), 0u);
    EXPECT_EQ(face_word_at(s->course.faces, 2, 48).value(), 0u);
    EXPECT_EQ(face_top_byte(s->course.faces, 3).value(), 7u);
    EXPECT_EQ(lit.read()->count, 0u);
    auto before = shared_table::read_bytes(s->course.faces, 0, 16 * 64).value();
    // Bytes 4..7 were not changed by the reset: the counter stays, and a second reset writes nothing.
    EXPECT_EQ(s->course.face_changes.load(), changes);
    ASSERT_TRUE(reset_lit_faces(s->course, counts, lit).ok());
    EXPECT_EQ(shared_table::read_bytes(s->course.faces, 0, 16 * 64).value(), before);
    // No faces at all is an error here, not a reset with nothing to do.
    counts.face_count = 0;
    EXPECT_EQ(reset_lit_faces(s->course, counts, lit).error().text, lit_count_bad);
}

TEST_F(CourseTest, NearRecordsGroundKindsAndDetailLevels) {
    set_record(0, cell_key(0x00A00000, 0x00A00000), 0, 0);  // the viewer's cell
    set_record(1, cell_key(0x00E00000, 0x00A00000), 0, 0);  // two columns away
    set_record(2, cell_key(0x00C00000, 0x00C00000), 0, 0);  // one column and one row on
    set_record(3, cell_key(0x00A00000, 0x00800000), 0, 0);  // a row back: 1.5 cells from the viewer's centre
    std::vector<std::uint32_t> asked;
    // An empty answer means go on, so the search runs to its end and the log shows each record it
    // asked about.
    NearTest test = [&](std::uint32_t e) -> std::optional<Result<std::uint32_t>> {
        asked.push_back(e);
        return std::nullopt;
    };
    EXPECT_EQ(first_record_near(s->course, 8, 0x00A00000, 0x00A00000, test), std::nullopt);
    // The last record, 8 - 1 = 7, is asked first although its key is none; records 0 and 2 follow
    // as near ones, while 1 and 3 are left out.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{7, 0, 2}));
    asked.clear();
    EXPECT_EQ(first_record_near(s->course, 0, 0, 0, test), std::nullopt);
    // With a count of 0, the last record's number wraps to 0xFFFFFFFF and is still put to the test
    // function, which therefore has to cope with a number that is no record.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{0xFFFFFFFF}));
    // A count of 9 reaches for record 8, past the table. The error comes inside the optional, so a
    // caller must check it before using the number.
    EXPECT_EQ(first_record_near(s->course, 9, 0, 0, test)->error().text, outside);

    set_face(4, 16, {});
    set_face(5, 0xFF, {});
    // Only the third entry counts: face 4 has kind 16, and the second entry has 0x01 in its top
    // byte although its low part is 5. With two entries looked at, the answer is therefore false.
    std::array<std::uint32_t, 2> list[] = {{0, 4}, {0, 0x01000005}, {0, 5}};
    EXPECT_TRUE(has_ground_kind(s->course.faces, list, 3));
    EXPECT_FALSE(has_ground_kind(s->course.faces, list, 2));

    // Checkpoint 0 names face 6 through A[0]; its height difference lies in C's word 2.
    {
        // The braces end this write borrow before the live place reads the same record.
        auto record = session::write(s->checkpoint_tables);
        record->set_u32(session::checkpoints::a_first_word * 4, 6);
        record->set_u32((session::checkpoints::c_first_word + 2) * 4, 0x30000000);
    }
    auto checkpoints = session::CheckpointPlace::live(s->checkpoint_tables);
    put(s->course.faces, 6 * 64 + 16, 0x30);  // near 0 (counts as 16), far 3
    EXPECT_EQ(face_detail_level(checkpoints, s->course.faces, 0, 0x30000000).value(), 16u);  // near height
    EXPECT_EQ(face_detail_level(checkpoints, s->course.faces, 0, 0).value(), 16u);
    // The low half of the byte is the near level 2 and the high half the far level 3. Away from
    // the near height, the results here are the larger of the two, with 0 counted as 16: 3 for
    // 0x32, and 16 for 0x30 and 0x05.
    put(s->course.faces, 6 * 64 + 16, 0x32);
    EXPECT_EQ(face_detail_level(checkpoints, s->course.faces, 0, 0).value(), 3u);
    put(s->course.faces, 6 * 64 + 16, 0x05);
    EXPECT_EQ(face_detail_level(checkpoints, s->course.faces, 0, 0).value(), 16u);  // far 0

    std::uint8_t marked[1] = {1};
    ASSERT_TRUE(shared_table::write_course_bytes(s->course, s->course.faces, 6 * 64 + 38, marked).ok());
    FirstErrorSlot slot;
    // The end, 5147, is one past 5146, the first number the checkpoint table refuses, so the walk
    // runs into that refusal.
    CheckpointFaces walk{checkpoints, s->course.faces, 0, 5147, slot};
    EXPECT_EQ(next_checkpoint_face(walk), 0u);
    // The walk keeps its place between calls and goes on after checkpoint 0. The refusal at 5146
    // ends it like a normal end, and only the slot shows the difference.
    EXPECT_EQ(next_checkpoint_face(walk), std::nullopt);  // the other checkpoints name face 0
    EXPECT_EQ(slot.read(), "a checkpoint past the checkpoint table");
}

TEST(CourseRounding, SumsRoundToNearestEvenOrGiveTheIntegerIndefinite) {
    // 2.5 lies halfway and goes down to the even 2, while 3.5 goes up to 4.
    EXPECT_EQ(round_sum_to_int(2.0f, 0.5f), 2);
    EXPECT_EQ(round_sum_to_int(2.5f, 1.0f), 4);
    // 3e9 is above the largest 32-bit int, 2147483647, so the fixed value 0x80000000 comes back.
    EXPECT_EQ(round_sum_to_int(3e9f, 0.0f), static_cast<std::int32_t>(0x80000000u));
}

}  // namespace
}  // namespace zelk
