// What the best line's steps read of the course: a copy of the course faces (g_courseFaceCount
// of them, read once through the course faces table), each face's point from the scene points,
// the texture infos, the engine tables' sine table and the Session's factors.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/best_line_record.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::best_line {

// The Session factors of the steps, read from the physics constants when a step runs: the angle
// factors A (byte 4,152) and B (4,056) and the share factors P (4,144), Q (4,064), R (3,972).
struct LineFactors {
    float a = 0;
    float b = 0;
    float p = 0;
    float q = 0;
    float r = 0;
};
LineFactors line_factors(Session& session);

struct FacePoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

class LineCourse {
  public:
    // Reads the faces; "no faces, or 0x100000 or more" for a count of 0 or 0x100000 and more, the
    // course table's text for a read it refuses.
    static Result<LineCourse> read(Session& session);

    std::uint32_t face_count() const { return count_; }
    std::uint8_t byte(std::uint32_t face, std::size_t at) const { return faces_[std::size_t{face} * 64 + at]; }
    std::uint16_t u16(std::uint32_t face, std::size_t at) const;
    std::uint32_t u32(std::uint32_t face, std::size_t at) const;
    bool is_mark(std::uint32_t face, std::uint32_t tag) const {
        return byte(face, 0) == 0xFF && byte(face, 1) == tag;
    }
    Result<FacePoint> point(std::uint32_t face) const;

    Session& session() const { return *session_; }
    const LineFactors& factors() const { return factors_; }

  private:
    Session* session_ = nullptr;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> faces_;
    LineFactors factors_;
};

// The scratch cell the steps leave their last intermediate value in.
using Scratch = std::optional<std::int32_t>;

// Stage-map positions of the ordered line: the anchor count and the (position, x, y) entries.
struct MapPositions {
    std::int32_t anchors = 0;
    std::vector<MapEntry> entries;
};
inline constexpr std::string_view anchors_past = "map anchors past the lists";
Result<MapPositions> map_positions(const LineCourse& course, std::span<const std::uint32_t> line,
                                   std::uint32_t numsorted, Scratch& scratch);

// The camera marks of the tag (at most 1,024, by face index) and the nearest of them to each
// position (a tie goes to the later camera).
struct ReplayCameras {
    std::vector<std::uint32_t> cameras;
    std::vector<std::int32_t> nearest;
};
Result<ReplayCameras> replay_cameras(const LineCourse& course, std::span<const std::uint32_t> line,
                                     std::uint32_t numsorted, std::uint32_t tag, Scratch& scratch);

// The line's shares of the sixteen surface classes, from the ground face under each position.
inline constexpr std::string_view surface_kind_past = "a texture's surface kind past the four kinds";
Result<std::array<std::int32_t, 16>> surface_shares(const LineCourse& course, std::span<const std::uint32_t> line,
                                                    std::uint32_t numsorted);

// atan2(a, b) × A × A × A × B × B, each product rounded in the emulated mode, as an i32.
std::int32_t scaled_angle(const LineFactors& factors, double a, double b);

}  // namespace zelk::race::best_line
