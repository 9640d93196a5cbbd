// A builder of synthetic course files: scene points, course faces (polygon faces and mark faces,
// with a racing line of linked line faces) and course records laid out as the level load reads
// them, unpacked or packed, under the track's name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

// One 64-byte course face.
struct CourseFace {
    std::array<std::uint8_t, 64> bytes{};

    CourseFace& set_u8(std::size_t at, std::uint8_t value);
    CourseFace& set_u16(std::size_t at, std::uint16_t value);
    CourseFace& set_u32(std::size_t at, std::uint32_t value);
    std::uint32_t u32(std::size_t at) const;

    // A polygon face of the kind (byte 0, below 16).
    static CourseFace polygon(std::uint8_t kind = 0);
    // A mark face: byte 0 0xFF, byte 1 the tag, bytes 4..7 its scene point.
    static CourseFace mark(std::uint8_t tag, std::uint32_t point);
};

// A point of a racing line: its place, whether its face is a checkpoint face, its stage-map
// anchor (0, 0: none) and the ground face under it.
struct LinePoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool checkpoint = false;
    std::uint16_t map_u = 0;
    std::uint16_t map_v = 0;
    std::uint32_t ground = 0;
};

class CourseFileBuilder {
  public:
    std::uint32_t add_point(std::int32_t x, std::int32_t y, std::int32_t z);
    std::uint32_t add_face(const CourseFace& face);
    CourseFace& face(std::uint32_t n) { return faces_[n]; }
    // A record whose word 0 has the cell key (low nibble and bits 11..14) and the given words 1..7.
    void add_record(std::uint8_t key, std::array<std::uint32_t, 7> words = {});
    // A record of the 32 m cell that holds the world place (x, z), 65,536 units a metre: word 0
    // the cell's column (bits 0..10) and row (bits 11..21), then the given words 1..7.
    void add_record_at(std::int32_t x, std::int32_t z, std::array<std::uint32_t, 7> words = {});
    // The faces of a line in driving order: the first is the start face (byte 38 = 1), checkpoint
    // points have byte 38 = 2, each links to the next by bytes 12..15 (the last to none). Gives
    // their face numbers.
    std::vector<std::uint32_t> add_line(const std::vector<LinePoint>& points, std::uint8_t tag = 62);
    // A camera mark of the tag at the place.
    std::uint32_t add_camera(std::uint8_t tag, std::int32_t x, std::int32_t z);

    // Header values that differ from what was added (counts that lie, for instance).
    std::optional<std::uint32_t> record_count;
    std::optional<std::uint32_t> face_count;
    std::array<std::optional<std::uint32_t>, 7> header_words{};

    std::size_t point_count() const { return points_.size() / 3; }
    std::size_t face_total() const { return faces_.size(); }

    // The unpacked file: header, records, faces, points (header word 0 the point count).
    std::vector<std::uint8_t> bytes() const;
    // The same packed as a "SQSL" stream.
    std::vector<std::uint8_t> packed() const;

  private:
    std::vector<std::int32_t> points_;
    std::vector<CourseFace> faces_;
    std::vector<std::array<std::uint32_t, 8>> records_;
};

// The unpacked copy's game path "srclvls\levelNN\cdat00c" and the packed copy's
// "files\levels\levelNN\cdat00c.sq", as folder paths below the game folder.
std::string unpacked_course_path(std::uint32_t track);
std::string packed_course_path(std::uint32_t track);

}  // namespace zelk::test
