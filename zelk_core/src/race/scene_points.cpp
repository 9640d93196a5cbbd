/*
 * Reads 12-byte points by number or by address from two sources: the shared table for offsets
 * below overlay.start, and from there on the overlay's own bytes, which are filled from the table
 * when first needed. point_at has a short way for a point that lies wholly in one source; other
 * reads go through read_at to read_region, or to read_into_buffer for the few bytes before the
 * points. Ranges that cannot be read are logged and turned into errors by refuse, while an absent
 * table gives its own error without a log line.
 */
#include "zelk/core/race/scene_points.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "zelk/base/program_log.hpp"

namespace zelk::race::scene_points {
namespace {

Error absent(const SharedTable& table) {
    return Error::bad_input(std::string(table.absent_text()));
}

// Bytes of a present table at any offset: whole words where aligned, else out of the words.
void copy_table_bytes(const SharedTable& table, std::uint64_t offset, std::span<std::uint8_t> out) {
    // The shift below takes the lowest byte of a word first on any machine. Each load is atomic by
    // itself, so bytes from different words may stem from different moments. The length is not
    // checked here; callers do that first.
    const std::atomic<std::uint32_t>* words = table.words();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint64_t at = offset + i;
        const std::uint32_t word = words[at / 4].load(std::memory_order_relaxed);
        out[i] = static_cast<std::uint8_t>(word >> (8 * (at % 4)));
    }
}

Point point_of(const std::uint8_t* bytes) {
    Point point;
    std::memcpy(point.data(), bytes, 12);
    return point;
}

}  // namespace

Result<Point> point_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t n, std::string_view caller) {
    // The product wraps in 32 bits. For n = 0xFFFFFFFF it is 0xFFFFFFF4, which added to
    // points_address gives the address 12 bytes before the points, one that read_into_buffer
    // serves.
    const std::uint32_t o = 12u * n;
    const SharedTable& points = tables.scene_points;
    if (o < region_room) {
        if (std::uint64_t{o} + 12 <= overlay.start) {
            if (points.absent()) return absent(points);
            if (points.byte_length() >= std::uint64_t{o} + 12) {
                const std::atomic<std::uint32_t>* words = points.words();
                Point point;
                for (std::size_t k = 0; k < 3; ++k)
                    point[k] = static_cast<std::int32_t>(words[o / 4 + k].load(std::memory_order_relaxed));
                return point;
            }
        } else if (!points.absent() && o >= overlay.start) {
            session::borrow_for_reading(overlay.flag);
            // The hold ends with this block, so it is gone before read_at below, which may borrow
            // the same flag for writing.
            session::ReadHold hold(overlay.flag);
            const std::uint64_t at = o - overlay.start;
            if (at + 12 <= overlay.bytes.size()) return point_of(overlay.bytes.data() + at);
        }
    }
    std::array<std::uint8_t, 12> bytes{};
    ZELK_TRY(read_at(tables, overlay, points_address + o, bytes, caller));
    return point_of(bytes.data());
}

Result<std::int32_t> coordinate_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t n,
                                   std::uint32_t coordinate, std::string_view caller) {
    std::array<std::uint8_t, 4> bytes{};
    // The coordinate is not bounded here: coordinate 3 of point n is coordinate 0 of point n + 1.
    ZELK_TRY(read_at(tables, overlay, points_address + 12u * n + 4u * coordinate, bytes, caller));
    std::int32_t value;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

Status read_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t address, std::span<std::uint8_t> out,
               std::string_view caller) {
    if (address >= points_address) {
        const RegionRead read = ZELK_TRY(read_region(tables, overlay, address - points_address, out));
        if (read == RegionRead::Outside) return refuse(tables, outside_points, address, out.size(), caller);
        return ok();
    }
    const auto bytes =
        ZELK_TRY(read_into_buffer(tables, overlay, address, static_cast<std::uint32_t>(out.size()), caller));
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return ok();
}

// When Outside is returned, out may already hold the bytes that lie below the overlay, so its
// content means nothing then.
Result<RegionRead> read_region(const CourseTables& tables, PointOverlay& overlay, std::uint64_t offset,
                               std::span<std::uint8_t> out) {
    const SharedTable& points = tables.scene_points;
    const std::uint64_t count = out.size();
    const std::uint64_t end = offset + count;
    if (points.absent()) return absent(points);
    const std::uint64_t length = points.byte_length();
    if (overlay.start >= end) {
        if (length < end) return RegionRead::Outside;
        copy_table_bytes(points, offset, out);
        return RegionRead::Done;
    }
    // With overlay.start 100, offset 96 and 12 bytes asked, below is 4 and end is 108: 4 bytes
    // come from the table and 8 from the overlay.
    const std::uint64_t below = std::min(overlay.start > offset ? overlay.start - offset : 0, count);
    if (length < offset + below) return RegionRead::Outside;
    copy_table_bytes(points, offset, out.first(below));
    // The table has to reach end although these bytes come from the overlay, because the overlay
    // is filled from the table.
    if (length < end) return RegionRead::Outside;
    session::borrow_for_writing(overlay.flag);
    session::WriteHold hold(overlay.flag);
    const std::uint64_t needed = end - overlay.start;
    // Growing copies just the new tail from the table; bytes the overlay already holds are kept as
    // they are.
    if (overlay.bytes.size() < needed) {
        const std::size_t old = overlay.bytes.size();
        overlay.bytes.resize(needed);
        copy_table_bytes(points, overlay.start + old, std::span(overlay.bytes).subspan(old));
    }
    std::copy_n(overlay.bytes.begin() + static_cast<std::ptrdiff_t>(offset + below - overlay.start), count - below,
                out.begin() + static_cast<std::ptrdiff_t>(below));
    return RegionRead::Done;
}

Result<std::vector<std::uint8_t>> read_into_buffer(const CourseTables& tables, PointOverlay& overlay,
                                                   std::uint32_t address, std::uint32_t count,
                                                   std::string_view caller) {
    if (address < points_address) {
        const std::uint32_t distance = points_address - address;
        // The end of the records counts as lying directly before the points: at distance 8, with 4
        // bytes asked and 100 record bytes, bytes 92 to 95 are read. A range that starts further
        // back or runs on into the points is refused.
        if (distance <= 12 && count <= distance) {
            const SharedTable& records = tables.records;
            if (records.absent()) return absent(records);
            if (records.byte_length() < distance) return refuse(tables, before_points, address, count, caller);
            std::vector<std::uint8_t> bytes(count);
            copy_table_bytes(records, records.byte_length() - distance, bytes);
            return bytes;
        }
        return refuse(tables, outside_points, address, count, caller);
    }
    std::vector<std::uint8_t> bytes(count, 0);
    const RegionRead read = ZELK_TRY(read_region(tables, overlay, address - points_address, bytes));
    if (read == RegionRead::Outside) return refuse(tables, outside_points, address, count, caller);
    return bytes;
}

Error refuse(const CourseTables& tables, std::string_view text, std::uint32_t address, std::size_t count,
             std::string_view caller) {
    const SharedTable& points = tables.scene_points;
    const std::string length = points.absent() ? std::string("no") : std::to_string(points.byte_length());
    program_log::write_line(fmt::format("scene points: {} of {} bytes at {:#010x}; the points at {:#x}, {} bytes; from {}",
                                        text, count, address, points_address, length, caller));
    return Error::bad_input(std::string(text));
}

}  // namespace zelk::race::scene_points
