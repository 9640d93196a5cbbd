/*
 * Checks the sort of 32-byte course records by cell key and the tables of each key's first and
 * last record. Each record carries a tag in its second word, so the tests can see where it ended
 * up.
 */
#include "zelk/core/race/course_file.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zelk::race::course_file {
namespace {

// Records of the keys with word 1 their tag.
std::vector<std::uint8_t> records_of(std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> keys) {
    std::vector<std::uint8_t> bytes;
    for (auto [key, tag] : keys) {
        std::uint8_t record[32] = {};
        // The key's low nibble goes to bits 0 to 3 and its high nibble to bits 11 to 14, so 0x12
        // becomes 0x872 with the ignored bits set.
        const std::uint32_t word0 = (key & 0x0Fu) | (std::uint32_t{key & 0xF0u} << 7) | 0x70u;  // bits 4..6 ignored
        std::memcpy(record, &word0, 4);
        std::memcpy(record + 4, &tag, 4);
        bytes.insert(bytes.end(), record, record + 32);
    }
    return bytes;
}

std::vector<std::uint32_t> tags_of(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> tags;
    for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32) {
        std::uint32_t tag;
        std::memcpy(&tag, bytes.data() + at + 4, 4);
        tags.push_back(tag);
    }
    return tags;
}

TEST(CourseFile, TheCellSortIsAPartitionPassNotAStableSort) {
    auto records = records_of({{5, 1}, {5, 2}, {3, 3}});
    const course::KindTables cells = sort_records_by_cell(records);
    // The first and last records change places, leaving tags 3, 2, 1. A stable sort would give 3,
    // 1, 2.
    EXPECT_EQ(tags_of(records), (std::vector<std::uint32_t>{3, 2, 1}));
    // The tables hold record indexes, not byte offsets, and a key without records has none in
    // both.
    EXPECT_EQ(cells.first[3], 0u);
    EXPECT_EQ(cells.first[5], 1u);
    EXPECT_EQ(cells.last[5], 2u);
    EXPECT_EQ(cells.first[0], course::none);
    EXPECT_EQ(cells.last[0], course::none);
}

TEST(CourseFile, HighNibbleKeysSortAfterLowOnesAndAPartRecordIsLeftAlone) {
    auto records = records_of({{0xF1, 1}, {0x12, 2}, {0x01, 3}});
    // With 97 bytes the sort covers three records, and the odd byte must stay last.
    records.push_back(0xEE);  // not a whole record
    const course::KindTables cells = sort_records_by_cell(records);
    EXPECT_EQ(tags_of(records), (std::vector<std::uint32_t>{3, 2, 1}));
    EXPECT_EQ(cells.first[0xF1], 2u);
    EXPECT_EQ(cells.first[0x12], 1u);
    EXPECT_EQ(records.back(), 0xEE);
}

}  // namespace
}  // namespace zelk::race::course_file
