// A small synthetic course put straight into a Session's course tables: scene points, faces
// (quads and triangles of points), cell records naming runs of faces, the record cell index and
// the counts, as a level load leaves them. For the searches and readers of the course in play.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/session.hpp"
#include "zelk/test/course_file.hpp"

namespace zelk::test {

class CourseTablesBuilder {
  public:
    std::uint32_t add_point(std::int32_t x, std::int32_t y, std::int32_t z);
    // A face of corners V1..V4 (V4 = V3 for a triangle), its kind and flag word.
    std::uint32_t add_face(std::array<std::uint32_t, 4> corners, std::uint8_t kind = 0, std::uint16_t flags = 0);
    std::uint32_t add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return add_face({a, b, c, c}); }
    // A level square face at height 0 from (0, 0) to (side, side) in the plan.
    std::uint32_t add_floor(std::int32_t side);
    // A cell record: its cell key and the faces first..last it names. Records of one cell kind
    // must be added one after the other.
    void add_cell(std::uint32_t key, std::uint32_t first, std::uint32_t last);
    CourseFace& face(std::uint32_t n) { return faces_[n]; }

    // Writes points, faces and records into the course tables (the records table may be given
    // extra bytes in front, as records before the points), the counts and the cell index.
    void load(Session& session) const;

  private:
    std::vector<std::int32_t> points_;
    std::vector<CourseFace> faces_;
    std::vector<std::array<std::uint32_t, 8>> records_;
};

}  // namespace zelk::test
