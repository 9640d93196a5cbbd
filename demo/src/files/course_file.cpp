/*
 * Assembles a course file in memory from faces, points and records, and names the paths a track's
 * file goes by. CourseFileBuilder collects the parts in order and hands back indices, which marks
 * and lines then use to refer to points and to other faces. The layout is settled in bytes(): a
 * 256-byte header, then records of 32 bytes, faces of 64 and points of 12. packed() passes that
 * same result through pack_words.
 */
#include "zelk/demo/files/course_file.hpp"

#include <fmt/format.h>

#include <cstring>

#include "zelk/demo/files/packer.hpp"

namespace zelk::test {
namespace {

// Neither grows nor checks the buffer, so bytes() must give it its full size before the first
// call.
void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

}  // namespace

CourseFace& CourseFace::set_u8(std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return *this;
}
CourseFace& CourseFace::set_u16(std::size_t at, std::uint16_t value) {
    // Asking at() for the last byte of the value and stepping back makes a value that would run
    // past the face's end throw before anything is written. The 32-bit setter and getter do the
    // same with at + 3.
    std::memcpy(&bytes.at(at + 1) - 1, &value, 2);
    return *this;
}
CourseFace& CourseFace::set_u32(std::size_t at, std::uint32_t value) {
    std::memcpy(&bytes.at(at + 3) - 3, &value, 4);
    return *this;
}
std::uint32_t CourseFace::u32(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, &bytes.at(at + 3) - 3, 4);
    return value;
}

CourseFace CourseFace::polygon(std::uint8_t kind) {
    CourseFace face;
    face.bytes[0] = kind;
    return face;
}
CourseFace CourseFace::mark(std::uint8_t tag, std::uint32_t point) {
    CourseFace face;
    face.bytes[0] = 0xFF;
    face.bytes[1] = tag;
    face.set_u32(4, point);
    return face;
}

// Coordinates lie flat, three to a point, so the index returned is that of the triple: after the
// second point the list holds 6 numbers, and 6 / 3 - 1 = 1.
std::uint32_t CourseFileBuilder::add_point(std::int32_t x, std::int32_t y, std::int32_t z) {
    points_.insert(points_.end(), {x, y, z});
    return static_cast<std::uint32_t>(points_.size() / 3 - 1);
}

std::uint32_t CourseFileBuilder::add_face(const CourseFace& face) {
    faces_.push_back(face);
    return static_cast<std::uint32_t>(faces_.size() - 1);
}

void CourseFileBuilder::add_record(std::uint8_t key, std::array<std::uint32_t, 7> words) {
    std::array<std::uint32_t, 8> record{};
    // The low four bits of the key stay in bits 0 to 3 and the high four go to bits 11 to 14, the
    // places where add_record_at puts its x and z cells. Key 0x21 gives 0x1001: x cell 1, z cell
    // 2.
    record[0] = (key & 0x0Fu) | (std::uint32_t{key & 0xF0u} << 7);
    std::copy(words.begin(), words.end(), record.begin() + 1);
    records_.push_back(record);
}

void CourseFileBuilder::add_record_at(std::int32_t x, std::int32_t z, std::array<std::uint32_t, 7> words) {
    constexpr int cell_shift = 21;  // 32 m of 65,536 units
    constexpr std::uint32_t cell_mask = 0x7FF;
    std::array<std::uint32_t, 8> record{};
    // The casts to unsigned make negative coordinates wrap to the top cells: x = -1 gives cell
    // 2047, while x = 3 * 2,097,152 gives cell 3.
    record[0] = ((static_cast<std::uint32_t>(x) >> cell_shift) & cell_mask) |
                (((static_cast<std::uint32_t>(z) >> cell_shift) & cell_mask) << 11);
    std::copy(words.begin(), words.end(), record.begin() + 1);
    records_.push_back(record);
}

std::vector<std::uint32_t> CourseFileBuilder::add_line(const std::vector<LinePoint>& points, std::uint8_t tag) {
    std::vector<std::uint32_t> line;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const LinePoint& p = points[i];
        CourseFace face = CourseFace::mark(tag, add_point(p.x, 0, p.z));
        // The first point gets 1 even when it is flagged as a checkpoint.
        face.set_u8(38, i == 0 ? 1 : (p.checkpoint ? 2 : 0));
        face.set_u16(44, p.map_u).set_u16(46, p.map_v).set_u32(60, p.ground);
        line.push_back(add_face(face));
    }
    // Links are set in a second pass, on the stored copies, because a face's successor has no
    // index until it has been added. The last face gets 0xFFFFFFFF for no successor.
    for (std::size_t i = 0; i < line.size(); ++i)
        faces_[line[i]].set_u32(12, i + 1 < line.size() ? line[i + 1] : 0xFFFFFFFFu);
    return line;
}

std::uint32_t CourseFileBuilder::add_camera(std::uint8_t tag, std::int32_t x, std::int32_t z) {
    return add_face(CourseFace::mark(tag, add_point(x, 0, z)));
}

std::vector<std::uint8_t> CourseFileBuilder::bytes() const {
    const std::size_t records_at = 256;
    const std::size_t faces_at = records_at + records_.size() * 32;
    const std::size_t points_at = faces_at + faces_.size() * 64;
    std::vector<std::uint8_t> out(points_at + points_.size() * 4, 0);
    // A count set by the caller changes just the number in the header; the offsets and the data
    // still follow the parts really added.
    put_u32(out, 4, record_count.value_or(static_cast<std::uint32_t>(records_.size())));
    put_u32(out, 8, face_count.value_or(static_cast<std::uint32_t>(faces_.size())));
    for (std::size_t k = 0; k < header_words.size(); ++k) {
        const std::uint32_t fallback = k == 0 ? static_cast<std::uint32_t>(point_count()) : 0;
        put_u32(out, 12 + 32 * k, header_words[k].value_or(fallback));
    }
    for (std::size_t r = 0; r < records_.size(); ++r)
        for (std::size_t w = 0; w < 8; ++w) put_u32(out, records_at + r * 32 + w * 4, records_[r][w]);
    for (std::size_t f = 0; f < faces_.size(); ++f)
        std::memcpy(out.data() + faces_at + f * 64, faces_[f].bytes.data(), 64);
    for (std::size_t p = 0; p < points_.size(); ++p)
        put_u32(out, points_at + p * 4, static_cast<std::uint32_t>(points_[p]));
    return out;
}

std::vector<std::uint8_t> CourseFileBuilder::packed() const {
    return pack_words(bytes());
}

// The remainder keeps the number to two digits: track 7 and track 107 both give level07.
std::string unpacked_course_path(std::uint32_t track) {
    return fmt::format("srclvls/level{:02}/cdat00c", track % 100);
}
std::string packed_course_path(std::uint32_t track) {
    return fmt::format("files/levels/level{:02}/cdat00c.sq", track % 100);
}

}  // namespace zelk::test
