/*
 * Runs the last steps of a level load in a fixed order and stops at the first error. norms drives
 * them: it sets the current car's orientation matrix, recomputes flags and normals for the
 * course's polygon faces, and, unless the finish routine runs, builds the checkpoints, pace notes
 * and overlay before the final finishing step. The face pass works on a copy of the face table and
 * carries a normal from face to face, and across loads through the session's last_normal, so the
 * order of the faces matters.
 */
#include "race/closing/norms.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "physics/layout.hpp"
#include "physics/normalise.hpp"
#include "race/closing/pace_notes.hpp"
#include "race/closing/split_list.hpp"
#include "race/level/finish_level_load.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race {
namespace {

// Current-car bytes of the car's heading, pitch and roll.
constexpr std::size_t heading = 1832, pitch = 1836, roll = 1840;
// Keeping the count at or below this also bounds the size of the face table read made from it.
constexpr std::uint32_t most_faces = 0xFFFFF;
constexpr std::uint32_t last_polygon_kind = 15;
constexpr std::uint16_t triangle_flag = 1u << 9;
constexpr std::uint32_t corner_bits = 0xFFF;
constexpr std::size_t normal_1[] = {24, 48, 56};
constexpr std::size_t normal_2[] = {28, 52, 60};
constexpr std::int32_t normalised = 1;

using Normal = std::array<float, 3>;

std::uint32_t face_u32(const std::uint8_t* face, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, face + at, 4);
    return value;
}
void set_f32(std::uint8_t* face, std::size_t at, float value) {
    std::memcpy(face + at, &value, 4);
}

// Whether a quad whose fourth corner repeats another is kept a quad: the current view's word says
// so (no current view: never).
bool keeps_quads(const SceneOwner& scene) {
    if (scene.current_view == -1) return false;
    // The cast turns negative views other than -1 into huge numbers, so they use entry 4, as do
    // views above 4.
    const std::size_t view = std::min<std::size_t>(static_cast<std::uint32_t>(scene.current_view), 4);
    return scene.views[view].quad_corners == -1;
}

bool is_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, bool keep_quads) {
    // Corners are compared by their low 12 bits alone, so 0x1005 and 0x2005 count as the same
    // corner here, although the normals use the full numbers.
    a &= corner_bits, b &= corner_bits, c &= corner_bits, d &= corner_bits;
    if (a == b || a == c) return true;
    if (b == c) return true;
    // A repeat among the first three corners has already made a triangle; keep_quads matters only
    // for a fourth corner that repeats one of them.
    return !keep_quads && (a == d || b == d || c == d);
}

class NormalMaker {
  public:
    // Holds references to the session's course tables and constants, so it must not outlive the
    // session. It also remembers whether a normal was made and the status of the latest one, which
    // store_norms hands to the scene.
    NormalMaker(Session& session, std::uint32_t point_count)
        : tables_(session.course), points_(point_count), constants_(session.physics_constants) {}

    // To be asked before normal, which does not compare its corner numbers with the point count
    // itself.
    bool reaches(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        return a < points_ && b < points_ && c < points_;
    }
    // The unit normal of (P_b - P_o) × (P_c - P_o).
    Result<Normal> normal(std::uint32_t o, std::uint32_t b, std::uint32_t c) {
        const scene_points::Point po = ZELK_TRY(point(o));
        const scene_points::Point pb = ZELK_TRY(point(b));
        const scene_points::Point pc = ZELK_TRY(point(c));
        std::array<std::int32_t, 3> u{}, v{};
        for (std::size_t k = 0; k < 3; ++k) {
            // Both edges start at corner o. The subtraction wraps, so far-apart coordinates give a
            // defined 32-bit result instead of signed overflow.
            u[k] = wrapping(pb[k], po[k]);
            v[k] = wrapping(pc[k], po[k]);
        }
        const std::array<float, 3> cross = {x87::int_cross(u[1], v[2], u[2], v[1]),
                                            x87::int_cross(u[2], v[0], u[0], v[2]),
                                            x87::int_cross(u[0], v[1], u[1], v[0])};
        const physics::Normalised unit = physics::normalise(constants_, cross);
        // Each call overwrites the status, so after the face loop it tells about the last normal
        // made, not about all of them.
        status_ = unit.done ? normalised : 0;
        made_ = true;
        return Normal{unit.value[0], unit.value[1], unit.value[2]};
    }
    bool made() const { return made_; }
    std::int32_t status() const { return status_; }

  private:
    static std::int32_t wrapping(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    Result<scene_points::Point> point(std::uint32_t n) {
        return scene_points::point_at(tables_, overlay_, n, "race::norms");
    }

    const CourseTables& tables_;
    scene_points::PointOverlay overlay_;
    std::uint32_t points_;
    const PhysicsConstants& constants_;
    bool made_ = false;
    std::int32_t status_ = 0;
};

void trace(std::string_view line) {
    // The indent is lowered by three for this one line and then restored, so later log lines keep
    // their level.
    logfile::set_log_indent(logfile::log_indent() - 3);
    logfile::write_line(line, true, 1);
    logfile::set_log_indent(logfile::log_indent() + 3);
}

}  // namespace

void crash_matrix(Session& session) {
    session::AngleRecord angles;
    {
        // The read borrow ends with this block, before the same car is borrowed for writing below.
        auto car = session.current_car.read();
        angles.a = car->u32(heading);
        angles.b = car->u32(pitch);
        angles.c = car->u32(roll);
    }
    x87::Matrix4 held;
    {
        auto tables = session::read(session.engine_tables);
        session::rotation_of(engine_tables::Payload(tables->data(), engine_tables::payload_size), held, angles);
    }
    auto car = session.current_car.write();
    for (std::size_t k = 0; k < 16; ++k) car->set_f32(physics::car::orientation + 4 * k, angles.matrix.m[k]);
}

Status store_norms(Session& session, SceneOwner& scene) {
    // A copy of the header is taken, so no borrow of it is held during the long face loop.
    course::CourseHeader header = *session.course_header.read();
    const std::uint32_t count = header.counts.face_count;
    if (count == 0 || count > most_faces) return Error::bad_input(std::string(course::lit_count_bad));
    const bool keep_quads = keeps_quads(scene);
    // The faces are read in one piece and changed in this copy. An error in the first loop
    // therefore leaves the stored faces and last_normal as they were.
    auto read = ZELK_TRY(shared_table::read_bytes(session.course.faces, 0, std::size_t{count} * course::face_size));
    if (!read) return Error::bad_input(std::string(course::outside));
    std::vector<std::uint8_t>& faces = *read;

    NormalMaker maker(session, header.scene_point_count());
    // Seeded from the previous load so that a first face with unreachable corners still has a
    // normal to take.
    Normal n1 = *session.last_normal.read();
    std::vector<std::uint32_t> noted;
    for (std::uint32_t f = 0; f < count; ++f) {
        std::uint8_t* face = faces.data() + std::size_t{f} * course::face_size;
        if (face[0] > last_polygon_kind) continue;
        const std::uint32_t a = face_u32(face, 4), b = face_u32(face, 8), c = face_u32(face, 12), d = face_u32(face, 16);
        // The mask 0xFD clears bit 9 of the joined flags, so a stale triangle mark is dropped
        // before the test: bytes 0x01, 0x02 become 0x0001, or 0x0201 if the face is a triangle.
        std::uint16_t flags = static_cast<std::uint16_t>(face[2] | (face[3] & 0xFD) << 8);
        if (is_triangle(a, b, c, d, keep_quads)) flags |= triangle_flag;
        if (maker.reaches(a, b, c)) n1 = ZELK_TRY(maker.normal(a, b, c));
        // Falls back to this face's n1, which may itself be carried over from an earlier face. n2
        // is never carried on to the next face.
        const Normal n2 = maker.reaches(d, c, b) ? ZELK_TRY(maker.normal(d, c, b)) : n1;
        std::memcpy(face + 2, &flags, 2);
        for (std::size_t k = 0; k < 3; ++k) {
            set_f32(face, normal_1[k], n1[k]);
            set_f32(face, normal_2[k], n2[k]);
        }
        noted.push_back(f);
    }
    // Only the polygon faces changed above are written back. last_normal is stored after all
    // writes succeed, so a failure here leaves it at the old value.
    for (const std::uint32_t f : noted) {
        const std::size_t at = std::size_t{f} * course::face_size;
        ZELK_TRY(shared_table::write_course_bytes(session.course, session.course.faces, at,
                                                  std::span<const std::uint8_t>(faces).subspan(at, course::face_size)));
    }
    *session.last_normal.write() = n1;
    // When no face had reachable corners, the scene's value stays as it was.
    if (maker.made()) scene.temporary = maker.status();
    return ok();
}

Status norms(LevelLoad& load) {
    Session& session = load.session;
    trace(load_step_name(22));
    crash_matrix(session);
    trace(load_step_name(23));
    ZELK_TRY(store_norms(session, load.scene));
    // The skipped steps build stage data from the course; the matrix and normals above and the
    // finishing step below run in both cases.
    if (*session.finish_running.read() == 0) {
        trace(load_step_name(24));
        ZELK_TRY(init_checkpoints(session));
        trace(load_step_name(25));
        ZELK_TRY(pace_notes::build(session));
        log_load_step(26);
        ZELK_TRY(init_overlay(session, load.scene));
    }
    finish_level_load(session, load.scene);
    return ok();
}

}  // namespace zelk::race
