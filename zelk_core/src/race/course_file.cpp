/*
 * Works out where the records and faces of a course file end from the counts in its header, and
 * sorts records in place by a one-byte key. The sort also gives the range of positions that each
 * key occupies.
 */
#include "zelk/core/race/course_file.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::race::course_file {
namespace {

std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Copied bytewise because the offset need not be aligned for a 32-bit read. The caller must
    // leave four bytes from it.
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

}  // namespace

Result<Layout> read_layout(std::span<const std::uint8_t, header_size> header) {
    Layout layout;
    const std::uint32_t records = word_at(header, 4);
    const std::uint32_t faces = word_at(header, 8);
    layout.header.counts = {records, faces};
    for (std::size_t k = 0; k < course::header_word_count; ++k) layout.header.words[k] = word_at(header, 12 + 32 * k);
    const std::uint32_t record_bytes = records * 32u;
    // With 2 records and 3 faces, the records end at 256 + 64 = 320 and the faces at 320 + 192 =
    // 512.
    layout.records_end = 256u + record_bytes;
    layout.faces_end = layout.records_end + faces * 64u;
    if (layout.faces_end > 0xEFFFFFu) return Error::recoverable(std::string(points_past_room));
    if (layout.records_end > layout.faces_end) return Error::recoverable(std::string(faces_before_start));
    if (record_bytes > 0xFFFFFEFFu) return Error::recoverable(std::string(records_before_start));
    return layout;
}

std::uint8_t record_key(std::span<const std::uint8_t> record) {
    return static_cast<std::uint8_t>(course::cell_kind(word_at(record, 0)));
}

course::KindTables sort_records_by_cell(std::span<std::uint8_t> records) {
    constexpr std::size_t size = course::record_size;
    const std::size_t count = records.size() / size;
    auto record = [&](std::size_t n) { return records.subspan(n * size, size); };
    course::KindTables cells = course::empty_kind_tables();
    std::size_t start = 0;
    for (std::uint32_t key = 0; key < 256; ++key) {
        // Records before start are settled. Swapping can reorder records of later keys: keys 2a,
        // 2b, 1 become 1, 2b, 2a.
        std::size_t insert = start;
        for (std::size_t n = start; n < count; ++n) {
            if (record_key(record(n)) != key) continue;
            if (n != insert) std::swap_ranges(record(n).begin(), record(n).end(), record(insert).begin());
            ++insert;
        }
        if (insert != start) {
            cells.first[key] = static_cast<std::uint32_t>(start);
            // The last position is inclusive, and a key without records keeps its empty entry.
            cells.last[key] = static_cast<std::uint32_t>(insert - 1);
        }
        start = insert;
    }
    return cells;
}

}  // namespace zelk::race::course_file
