/*
 * Checks byte access to tables stored as 32-bit atomic words, from plain ranges up to the
 * one-based object readers and the course writes that count face changes. A plain access has three
 * outcomes: an error when the table is absent, an empty or false result when the range does not
 * fit, and success. The object readers and course writes turn a bad range into an error as well. A
 * table is absent until its byte length is set, so the tests that need contents do that first.
 */
#include "zelk/base/memory/shared_table.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace zelk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A table of the given length holding the bytes 0, 1, 2, ...
void fill_counting(SharedTable& table, std::size_t length) {
    ASSERT_TRUE(table.set_byte_length(length).ok());
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    // The value is true when the bytes were written and false when the range did not fit, so a
    // refused range fails here as well.
    ASSERT_TRUE(shared_table::write_bytes(table, 0, bytes).value());
}

// Drops the value so that calls with different result types fit in one list. A range refused with
// false or an empty optional still counts as ok here; just errors come through.
template <typename T>
Status status_of(const Result<T>& result) {
    return result.ok() ? ok() : Status(result.error());
}

// For ranges expected to fit: the outer result covers an absent table, the inner optional a bad
// range. Either failure is recorded and gives empty bytes, so the caller's comparison normally
// fails too.
Bytes read(const SharedTable& table, std::size_t offset, std::size_t count) {
    auto got = shared_table::read_bytes(table, offset, count);
    EXPECT_TRUE(got.ok());
    EXPECT_TRUE(got.ok() && got->has_value());
    return got.ok() && got->has_value() ? **got : Bytes{};
}

TEST(SharedTable, AbsentTableAnswersEveryAccessWithItsText) {
    CourseTables course;
    SharedTable faces("no objects' faces", 64);
    std::uint8_t out[4];
    const std::uint8_t one[1] = {1};
    // Several of these calls would be refused on a present table too, such as offset 1 << 30 or
    // the one-based address 0. Getting the table's own text shows that absence is tested before
    // the range.
    const std::vector<std::function<Status()>> accesses = {
        [&] { return status_of(shared_table::read_bytes(faces, 0, 0)); },
        [&] { return status_of(shared_table::write_bytes(faces, 1u << 30, one)); },
        [&] { return shared_table::write_course_bytes(course, faces, 0, one); },
        [&] { return status_of(shared_table::object_face_byte(faces, 0)); },
        [&] { return status_of(shared_table::object_face_word(faces, 5)); },
        [&] { return shared_table::object_faces_copy(faces, 1, out); },
        [&] { return status_of(shared_table::object_face_triple(faces, 1)); },
        [&] { return status_of(shared_table::object_point_word(faces, 1)); },
        [&] { return status_of(shared_table::object_point(faces, 99)); },
    };
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        Status status = accesses[i]();
        ASSERT_FALSE(status.ok()) << i;
        EXPECT_EQ(status.error().text, "no objects' faces") << i;
    }
}

TEST(SharedTable, ReadsBackAtEveryAlignment) {
    SharedTable table("no course info", 64);
    ASSERT_TRUE(table.set_byte_length(64).ok());
    // Offsets 0 to 7 with counts 0 to 13 cover the ways a range can meet word boundaries. Offset 3
    // with count 6, for example, takes the last byte of word 0, the whole of word 1 and the first
    // byte of word 2.
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t count = 0; count <= 13; ++count) {
            // The refill wipes the previous round's bytes. The patterns written below stay at or
            // under 0x7C, so 0xEE can only be filler.
            ASSERT_TRUE(shared_table::write_bytes(table, 0, Bytes(64, 0xEE)).value());
            Bytes bytes(count);
            std::iota(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(offset * 16));
            ASSERT_TRUE(shared_table::write_bytes(table, offset, bytes).value());
            EXPECT_EQ(read(table, offset, count), bytes) << offset << "+" << count;
            Bytes whole = read(table, 0, 64);
            for (std::size_t k = 0; k < 64; ++k) {
                // Partial words are where a write could spoil its surroundings, so the bytes
                // outside the range are checked one by one.
                if (k < offset || k >= offset + count) {
                    ASSERT_EQ(whole[k], 0xEE) << offset << "+" << count << " @" << k;
                }
            }
        }
    }
}

TEST(SharedTable, ReadsTheTailOfOneWordAndTheHeadOfTheNext) {
    SharedTable table("no course records", 16);
    fill_counting(table, 16);
    // Bytes 6 and 7 are the upper half of word 1, and byte 8 is the lowest byte of word 2.
    EXPECT_EQ(read(table, 6, 3), (Bytes{6, 7, 8}));
    EXPECT_EQ(table.words()[1].load(), 0x07060504u);  // byte k sits at bits 8 (k mod 4) of word k / 4
}

TEST(SharedTable, RangesAreCheckedAgainstTheByteLength) {
    SharedTable table("no course info", 32);
    // The length of 10 ends in the middle of word 2 and well below the room of 32, so a check
    // against whole words or against the room would let bytes 10 and 11 through.
    fill_counting(table, 10);
    EXPECT_TRUE(read(table, 10, 0).empty());  // empty at the very end
    EXPECT_EQ(read(table, 8, 2), (Bytes{8, 9}));
    EXPECT_FALSE(shared_table::read_bytes(table, 9, 2).value().has_value());
    // An empty range may start at the length, 10, but not beyond it.
    EXPECT_FALSE(shared_table::read_bytes(table, 11, 0).value().has_value());
    EXPECT_FALSE(shared_table::read_bytes(table, ~std::size_t{0}, 2).value().has_value());  // the sum wraps

    const std::uint8_t two[2] = {0xAA, 0xBB};
    EXPECT_FALSE(shared_table::write_bytes(table, 9, two).value());
    // Byte 9 was inside the table, yet it keeps its value: the whole range is checked before the
    // first byte is stored.
    EXPECT_EQ(read(table, 8, 2), (Bytes{8, 9}));  // nothing was written
    EXPECT_FALSE(shared_table::write_bytes(table, ~std::size_t{0}, two).value());

    // The room given at construction is the upper limit, and a refused length leaves the old one
    // in force.
    EXPECT_EQ(table.set_byte_length(33).error().text, "a table larger than its room");
    EXPECT_EQ(table.byte_length(), 10u);
}

TEST(SharedTable, ObjectReadersTakeOneBasedAddresses) {
    SharedTable faces("no objects' faces", 16);
    fill_counting(faces, 16);
    // Address a stands for byte a - 1, so 0 names nothing and must be refused rather than wrap
    // round. A word at 13 covers bytes 12 to 15 and fits, while one at 14 would need byte 16.
    EXPECT_EQ(shared_table::object_face_word(faces, 0).error().text, "a read outside the objects' faces");
    EXPECT_EQ(shared_table::object_face_word(faces, 1).value(), 0x03020100u);
    EXPECT_EQ(shared_table::object_face_word(faces, 13).value(), 0x0F0E0D0Cu);  // ends at the length
    EXPECT_EQ(shared_table::object_face_word(faces, 14).error().text, "a read outside the objects' faces");
    EXPECT_EQ(shared_table::object_face_byte(faces, 16).value(), 15);
    EXPECT_FALSE(shared_table::object_face_byte(faces, 17).ok());
    // Address 2 starts at byte 1, so each of the three words straddles two stored words.
    EXPECT_EQ(shared_table::object_face_triple(faces, 2).value(),
              (std::array<std::uint32_t, 3>{0x04030201u, 0x08070605u, 0x0C0B0A09u}));
    std::uint8_t out[3];
    // Address 15 leaves bytes 14 and 15: two bytes fit, and the full array of three does not.
    ASSERT_TRUE(shared_table::object_faces_copy(faces, 15, std::span(out, 2)).ok());
    EXPECT_EQ(out[0], 14);
    EXPECT_EQ(shared_table::object_faces_copy(faces, 15, out).error().text,
              "a read outside the objects' faces");

    SharedTable points("no objects' points", 12);
    ASSERT_TRUE(points.set_byte_length(12).ok());
    const std::int32_t point[3] = {-5, 7, -100000};
    Bytes point_bytes(12);
    std::memcpy(point_bytes.data(), point, 12);
    ASSERT_TRUE(shared_table::write_bytes(points, 0, point_bytes).value());
    // A point takes 12 bytes, so in a table of 12 just address 1 holds one. Address 9 is byte 8,
    // the third coordinate, which the word reader returns unsigned.
    EXPECT_EQ(shared_table::object_point(points, 1).value(), (std::array<std::int32_t, 3>{-5, 7, -100000}));
    EXPECT_EQ(shared_table::object_point_word(points, 9).value(), static_cast<std::uint32_t>(-100000));
    EXPECT_EQ(shared_table::object_point(points, 2).error().text, "a read outside the objects' points");
    EXPECT_EQ(shared_table::object_point_word(points, 0).error().text, "a read outside the objects' points");
}

TEST(SharedTable, ConcurrentWritersKeepTheirNeighboursBytes) {
    // One thread owns byte 2, the other bytes 3 and 4 (across the word boundary). After each of
    // its writes a thread reads its own bytes back: a lost update shows as a mismatch.
    SharedTable table("no scene points", 8);
    ASSERT_TRUE(table.set_byte_length(8).ok());
    std::atomic<bool> go{false};
    std::atomic<int> lost{0};
    constexpr int rounds = 20000;
    auto writer = [&](std::size_t offset, std::size_t count, std::uint8_t seed) {
        // Both threads spin until the flag is set, so that their writes overlap instead of one
        // finishing before the other starts.
        while (!go.load()) {
        }
        for (int i = 0; i < rounds; ++i) {
            // The fill changes from one round to the next, wrapping at 256, so a write that got
            // lost leaves the older value behind and is noticed.
            Bytes bytes(count, static_cast<std::uint8_t>(seed + i));
            if (!shared_table::write_bytes(table, offset, bytes).value()) ++lost;
            if (read(table, offset, count) != bytes) ++lost;
        }
    };
    std::thread first(writer, 2, 1, 0x10);
    std::thread second(writer, 3, 2, 0x80);
    go.store(true);
    first.join();
    second.join();
    EXPECT_EQ(lost.load(), 0);
    // Bytes 0, 1 and 5 share words with the written bytes but belong to neither thread, so they
    // must still be 0.
    Bytes whole = read(table, 0, 8);
    EXPECT_EQ(whole[0], 0);
    EXPECT_EQ(whole[1], 0);
    EXPECT_EQ(whole[5], 0);
}

TEST(SharedTable, FaceChangesCountOnlyChangedFirstVertexWords) {
    CourseTables course;
    ASSERT_TRUE(course.faces.set_byte_length(256).ok());
    ASSERT_TRUE(course.records.set_byte_length(256).ok());
    const std::uint8_t four[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        SharedTable* table;
        std::size_t offset;
        std::span<const std::uint8_t> bytes;
        std::uint64_t added;
    };
    // The cases run in order on the same tables, and the second depends on the bytes the first one
    // wrote. What counts is a change in bytes 4 to 7 of a 64-byte face: the fifth byte range
    // below, though at offset 4, is in the records and adds nothing. Writing three bytes from 128
    // + 7 touches byte 7 of face 2, which goes from 0 to 1.
    const Case cases[] = {
        {"first write of bytes 4..7 of face 1", &course.faces, 64 + 4, four, 1},
        {"the same bytes again", &course.faces, 64 + 4, four, 0},
        {"bytes 8..11 only", &course.faces, 64 + 8, four, 0},
        {"one byte 7 of face 2 in a longer write", &course.faces, 128 + 7, std::span(four, 3), 1},
        {"the course records", &course.records, 4, four, 0},
    };
    for (const auto& test : cases) {
        // The counter runs on through the cases, so each is judged by the difference.
        std::uint64_t before = course.face_changes.load();
        ASSERT_TRUE(shared_table::write_course_bytes(course, *test.table, test.offset, test.bytes).ok())
            << test.name;
        EXPECT_EQ(course.face_changes.load() - before, test.added) << test.name;
    }
    // Bytes 254 to 257 pass the end at 256; unlike the plain write, which answers false, this one
    // gives an error.
    EXPECT_EQ(shared_table::write_course_bytes(course, course.faces, 254, four).error().text,
              "a write outside the course faces or records");
}

}  // namespace
}  // namespace zelk
