/*
 * Turns the course's mark faces of one direction into an ordered line and stores it, with the
 * values derived from it, for the race. compute gathers the faces, orders them by link and runs
 * the steps, which read the line by position, so the ordering has to come first. apply empties the
 * checkpoint tables and writes the record into them, the settings and the course cell; build runs
 * both, then keeps the record. The steps share one scratch value that later steps overwrite, so
 * their order decides what reaches the scene's temporary word.
 */
#include "race/best_line/best_line.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "physics/course/split_crossing.hpp"
#include "race/best_line/line_course.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::best_line {
namespace {

using x87::Value;
namespace rs = course_cell;
namespace cp = session::checkpoints;

constexpr std::size_t direction_word = 4452;  // the blocks store's course direction
constexpr std::string_view dashes = "---------------------------------";

void trace(std::string_view piece, bool end_line = false) {
    logfile::write_line(piece, end_line, 1);
}

// Subtracts as unsigned so a difference past the 32-bit range wraps, where signed subtraction
// would be undefined.
std::int32_t diff(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Puts the start face first, then follows each face's link through the whole list; gives the
// number of positions in order.
std::uint32_t order_line(const LineCourse& course, std::vector<std::uint32_t>& line) {
    // Byte 38 equal to 1 marks the start face. Without one the result is 0 and the list stays in
    // face index order.
    auto start = std::find_if(line.begin(), line.end(), [&](std::uint32_t f) { return course.byte(f, 38) == 1; });
    if (start == line.end()) return 0;
    std::iter_swap(line.begin(), start);
    std::size_t g = 1;
    for (; g < line.size(); ++g) {
        // The link is a face index, not a position. With faces 10, 20, 30, start 20 and links 20
        // to 30 to 10, the swaps give 20, 10, 30, then 20, 30, 10, and the result is 3.
        const std::uint32_t link = course.u32(line[g - 1], 12);
        auto found = std::find(line.begin(), line.end(), link);
        // A link that leaves the line ends the chain; the faces not reached stay in the list
        // behind the counted ones.
        if (found == line.end()) break;
        std::iter_swap(line.begin() + static_cast<std::ptrdiff_t>(g), found);
    }
    return static_cast<std::uint32_t>(g);
}

// Needs at least two ordered faces, since front() and back() read the segment list. The segment
// from position i to i + 1 goes to entry i + 2, and the ends are padded with copies: with 3 faces
// the segments fill entries 2 and 3, entry 4 repeats 3, and entries 1 and 0 repeat 2. The longest
// line, 5144 faces, thus reaches entry 5145, the last of the angles table.
Status headings(const LineCourse& course, BestLine& record, Scratch& scratch) {
    trace("angles");
    const LineFactors& f = course.factors();
    std::vector<LineHeading> angles;
    for (std::uint32_t i = 0; i + 1 < record.numsorted; ++i) {
        const FacePoint a = ZELK_TRY(course.point(record.line[i]));
        const FacePoint b = ZELK_TRY(course.point(record.line[i + 1]));
        const std::int32_t dx = diff(b.x, a.x), dz = diff(b.z, a.z);
        const Value angle = x87::atan2_over_pi(dx, dz);
        angles.push_back({i + 2, (angle * f.a * f.b * f.b).i32()});
        scratch = dz;
    }
    const std::int32_t first = angles.front().heading, last = angles.back().heading;
    angles.push_back({record.numsorted + 1, last});
    angles.push_back({1, first});
    angles.push_back({0, first});
    record.angles = std::move(angles);
    return ok();
}

// Counts faces whose byte 38 is 2 or more, the position itself included; the start face's 1 does
// not count. Bytes 1, 0, 2, 0, 3 give 0, 0, 1, 1, 2.
void running_checks(const LineCourse& course, BestLine& record) {
    trace("checks");
    std::int32_t count = 0;
    for (std::uint32_t i = 0; i < record.numsorted; ++i) {
        if (course.byte(record.line[i], 38) >= 2) ++count;
        record.checks.push_back(count);
    }
}

Status distances(const LineCourse& course, BestLine& record, Scratch& scratch) {
    trace("speeds");
    trace("dists");
    // compute already returns early for fewer than two ordered faces and refuses too long a list,
    // so this guards calls from elsewhere.
    if (record.numsorted == 0 || record.numsorted > most_line_faces)
        return Error::bad_input(std::string(last_checkpoint_bad));
    record.dists.push_back(0);
    FacePoint before = ZELK_TRY(course.point(record.line[0]));
    for (std::uint32_t i = 1; i < record.numsorted; ++i) {
        const FacePoint here = ZELK_TRY(course.point(record.line[i]));
        const std::int32_t length = x87::int_pair_length(diff(here.x, before.x), diff(here.z, before.z));
        // Subtracting the negated length is a wrapping addition: 100 and a length of 40 give 100 -
        // (-40) = 140.
        record.dists.push_back(diff(record.dists.back(), -length));
        scratch = length;
        before = here;
    }
    return ok();
}

// The checkpoint tables' words, as a table's first payload word and its entries.
struct Table {
    std::size_t first_word;
    std::size_t entries;
};
// Positions are in 32-bit words, which the writers multiply by 4 for the byte offset. From the
// distances on, each 5146-entry table starts where the one before ends, as 17484 + 5146 = 22630,
// so an unchecked index would run into the next table.
constexpr Table line_table{cp::a_first_word, 5146};
constexpr Table checks_table{cp::b_first_word, 5144};
constexpr Table angles_table{cp::c_first_word, 5146};
constexpr Table dists_table{17484, 5146};
constexpr Table map_x_table{22630, 5146};
constexpr Table map_y_table{27776, 5146};
constexpr Table nearest_1_table{32922, 5146};
constexpr Table nearest_2_table{38068, 5146};
constexpr Table cameras_1_table{0, 1024};
constexpr Table cameras_2_table{1024, 1024};
// The word right after the second nearest-camera table (38068 + 5146); it belongs to no table, so
// emptying clears it separately.
constexpr std::size_t line_length_word = 43214;

const Error past_table() {
    return Error::bad_input(std::string(cp::checkpoint_past));
}

template <typename Image>
Status put(Image& tables, const Table& table, std::size_t index, std::uint32_t value) {
    // The index is unsigned, so a negative position cast by the caller becomes huge and is refused
    // here too.
    if (index >= table.entries) return past_table();
    tables.set_u32(4 * (table.first_word + index), value);
    return ok();
}

// Every table a line writes, each emptied before the next line is written: a shorter line than
// the last race's leaves none of that line's faces, headings or cameras past its own end, where a
// car placed ahead of the line's end (the arcade grid's) reads them.
constexpr Table line_tables[] = {line_table,      checks_table,    angles_table,     dists_table, map_x_table,
                                 map_y_table,     nearest_1_table, nearest_2_table, cameras_1_table, cameras_2_table};

template <typename Image>
void empty_line_tables(Image& tables) {
    for (const Table& table : line_tables)
        for (std::size_t i = 0; i < table.entries; ++i) tables.set_u32(4 * (table.first_word + i), 0);
    tables.set_u32(4 * line_length_word, 0);
}

template <typename Image, typename Values>
Status put_all(Image& tables, const Table& table, const Values& values) {
    // Checked before the first write, so a refused list leaves its table as it was.
    if (values.size() > table.entries) return past_table();
    for (std::size_t i = 0; i < values.size(); ++i)
        tables.set_u32(4 * (table.first_word + i), static_cast<std::uint32_t>(values[i]));
    return ok();
}

}  // namespace

std::uint32_t line_tag(std::uint32_t direction) {
    return direction == 0 ? forward_tag : direction == 1 ? reverse_tag : 0;
}

Result<BestLine> compute(Session& session) {
    BestLine record;
    record.tag = line_tag(session::read(session.blocks_store)->u32(direction_word));
    const LineCourse course = ZELK_TRY(LineCourse::read(session));
    for (std::uint32_t f = 0; f < course.face_count(); ++f)
        if (course.is_mark(f, record.tag)) record.line.push_back(f);
    if (record.line.size() > most_line_faces) return Error::bad_input(std::string(too_many_line_faces));
    // With two or more faces but no start face, numsorted is 0 and numsortedm1 is -1. With fewer
    // faces this is skipped, and apply then leaves the cell's numsortedm1 alone.
    if (record.line.size() >= 2) {
        record.numsorted = order_line(course, record.line);
        record.ordered = true;
        record.numsortedm1 = static_cast<std::int32_t>(record.numsorted) - 1;
    }
    // A line without a segment ends here with no angles, which apply takes as the sign to write
    // none of the derived tables.
    if (record.numsorted < 2) return record;

    Scratch scratch;
    ZELK_TRY(headings(course, record, scratch));
    running_checks(course, record);
    ZELK_TRY(distances(course, record, scratch));
    trace("map");
    MapPositions map = ZELK_TRY(map_positions(course, record.line, record.numsorted, scratch));
    record.anchors = map.anchors;
    record.map = std::move(map.entries);
    trace("replaycam1");
    ReplayCameras first = ZELK_TRY(replay_cameras(course, record.line, record.numsorted, camera_tag_1, scratch));
    trace("replaycam2");
    ReplayCameras second = ZELK_TRY(replay_cameras(course, record.line, record.numsorted, camera_tag_2, scratch));
    record.cameras_1 = std::move(first.cameras);
    record.nearest_1 = std::move(first.nearest);
    record.cameras_2 = std::move(second.cameras);
    record.nearest_2 = std::move(second.nearest);
    record.shares = ZELK_TRY(surface_shares(course, record.line, record.numsorted));
    // The surface shares do not touch the scratch, and a camera set without cameras leaves it as
    // it was, so this is the value of the last step that had something to store.
    record.last_value = scratch;
    return record;
}

Status apply(Session& session, SceneOwner& scene, const BestLine& line) {
    {
        // The inner block ends this handle's life before the course and table handles are taken.
        auto settings = owner_shared::settings::write(session);
        settings->set_u32(settings_cell::numsorted, line.numsorted);
    }
    auto shared = owner_course::course::write(session);
    auto tables = session::write(session.checkpoint_tables);
    auto& t = tables.image();
    empty_line_tables(t);
    shared->set_u32(rs::line_tag, line.tag);
    // Writes the whole list, including faces the chain did not reach; numsorted tells how many are
    // in order.
    ZELK_TRY(put_all(t, line_table, line.line));
    shared->set_u32(rs::numblo, line.numsorted);
    if (line.ordered) shared->set_i32(rs::numsortedm1, line.numsortedm1);
    if (line.angles) {
        for (const LineHeading& heading : *line.angles)
            ZELK_TRY(put(t, angles_table, heading.index, static_cast<std::uint32_t>(heading.heading)));
        ZELK_TRY(put_all(t, checks_table, line.checks));
        ZELK_TRY(put_all(t, dists_table, line.dists));
        // The last running distance is the length of the whole line.
        if (!line.dists.empty()) t.set_i32(4 * line_length_word, line.dists.back());
        shared->set_i32(rs::map_anchor_count, line.anchors);
        for (const MapEntry& entry : line.map) {
            ZELK_TRY(put(t, map_x_table, static_cast<std::uint32_t>(entry.position), static_cast<std::uint32_t>(entry.x)));
            ZELK_TRY(put(t, map_y_table, static_cast<std::uint32_t>(entry.position), static_cast<std::uint32_t>(entry.y)));
        }
        ZELK_TRY(put_all(t, cameras_1_table, line.cameras_1));
        shared->set_u32(rs::camera_1_count, static_cast<std::uint32_t>(line.cameras_1.size()));
        ZELK_TRY(put_all(t, nearest_1_table, line.nearest_1));
        ZELK_TRY(put_all(t, cameras_2_table, line.cameras_2));
        shared->set_u32(rs::camera_2_count, static_cast<std::uint32_t>(line.cameras_2.size()));
        ZELK_TRY(put_all(t, nearest_2_table, line.nearest_2));
        for (std::size_t k = 0; k < line.shares.size(); ++k) shared->set_i32(rs::surface_shares + 4 * k, line.shares[k]);
    }
    if (line.last_value) scene.temporary = *line.last_value;
    return ok();
}

Status build(Session& session, SceneOwner& scene) {
    trace(dashes, true);
    BestLine line = ZELK_TRY(compute(session));
    // A refusal returns here, before the kept record is replaced, though the tables may already be
    // partly rewritten.
    ZELK_TRY(apply(session, scene, line));
    const std::uint32_t direction = session::read(session.blocks_store)->u32(direction_word);
    // Copied out because the record is moved away below.
    const std::uint32_t numsorted = line.numsorted;
    // Read back from the cell, not the record, so the log shows the value in force even when apply
    // did not write one.
    const std::int32_t numsortedm1 = owner_course::course::read(session)->i32(rs::numsortedm1);
    *session.kept_best_line.lock() = std::move(line);
    trace("best line completed", true);
    trace("dir");
    trace(fmt::format("{}", static_cast<std::int32_t>(direction)));
    trace(": numblo");
    trace(fmt::format("{}", static_cast<std::int32_t>(numsorted)));
    trace("numsorted");
    trace(fmt::format("{}", static_cast<std::int32_t>(numsorted)));
    trace("numsortedm1");
    trace(fmt::format("{}", numsortedm1), true);
    trace(dashes, true);
    session::physics_record_mut(session)->set_u32(physics::split_point_distance, 0);
    return ok();
}

}  // namespace zelk::race::best_line
