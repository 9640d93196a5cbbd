// The course file of a stage, once unpacked into the load buffer: a 256-byte header, the course
// records (32 bytes each), the course faces (64 bytes each) and the scene points, which take the
// rest of the buffer. These are the checks of the header's counts, done in the file's own
// wrapping 32-bit arithmetic, and the sort of the records by cell with the cell index it builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/course_header.hpp"

namespace zelk::race::course_file {

inline constexpr std::size_t buffer_size = 0xF00000;
inline constexpr std::size_t header_size = 256;
inline constexpr std::uint32_t most_records = 0x78000;  // what 0xF00000 bytes hold

inline constexpr std::string_view points_past_room = "scene points past the course file's room";
inline constexpr std::string_view faces_before_start = "course faces that end before they start";
inline constexpr std::string_view records_before_start = "course records that end before they start";
inline constexpr std::string_view too_many_records = "more records than a course file holds";

// Where the sections end in the buffer (records from 256 to records_end, faces from there to
// faces_end, scene points from there to the buffer's end) and the header record to keep.
struct Layout {
    std::uint32_t records_end = 0;
    std::uint32_t faces_end = 0;
    course::CourseHeader header;
};

// The header's counts and words; ends computed as the file's 32-bit sums, which wrap. Checked in
// order: the faces' end within 0xEFFFFF, the records' end not past the faces' end, the records'
// bytes within 0xFFFFFEFF (all Recoverable).
Result<Layout> read_layout(std::span<const std::uint8_t, header_size> header);

// The cell key of a record: the low nibble of word 0 and bits 11..14 of it as the high nibble.
std::uint8_t record_key(std::span<const std::uint8_t> record);

// Sorts the whole 32-byte records by key, one partition pass per key 0..255 in turn (each
// record of the key is swapped to the next insertion place: a key's records keep their order,
// the others move about), and gives the first and last record of each key (none for a key that
// no record has). Bytes past the last whole record are left alone.
course::KindTables sort_records_by_cell(std::span<std::uint8_t> records);

}  // namespace zelk::race::course_file
