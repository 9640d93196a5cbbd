/*
 * Reads a stage's course data into one buffer, cuts it into records, faces and points by the
 * layout in its header, and places each piece in the session's course tables. The order matters:
 * the lit faces are reset once the new faces are in, the records are sorted in the table they were
 * just written to, and the best line is built last from the finished course. Course data that
 * cannot be read is noted in the program log and becomes a recoverable error.
 */
#include "race/level/load_level.hpp"

#include <fmt/format.h>

#include <cstring>
#include <vector>

#include "files/open/open_files.hpp"
#include "logfile/damaged_file.hpp"
#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "race/best_line/best_line.hpp"
#include "scene/course/course_paths.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/files/packed.hpp"
#include "zelk/core/race/course_file.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race {
namespace {

namespace course_words = course_file;

void level_trace(std::string_view piece) {
    logfile::write_line(piece, false, 1);
}

// The packed copy's name: five zero bytes, the level path and ".sq", with its first ten bytes
// then overwritten by "files\leve" (so "srclvls\level01\cdat00c" gives
// "files\levels\level01\cdat00c.sq").
Result<std::string> packed_name(const std::string& level_path) {
    // The prefix needs ten bytes, and a path of two characters gives just that many: 5 + 2 + 3.
    // One character less would leave only nine.
    if (level_path.size() < 2) return Error::bad_input(std::string(level_path_too_short));
    std::string name(5, '\0');
    name += level_path;
    name += ".sq";
    constexpr std::string_view prefix = "files\\leve";
    // Covers the five zero bytes and the path's first five characters, "srclv" in the example; the
    // "ls\" left behind them completes "leve" to "levels\".
    name.replace(0, prefix.size(), prefix);
    return name;
}

// Reads the course data into the buffer: true when it was read, false when neither copy was.
Result<bool> read_course_data(const std::string& level_path, std::vector<std::uint8_t>& buffer) {
    const files::OpenOutcome opened = files::open_for_game(level_path, files::open_read);
    // A refused path is an error, while a file that simply does not open leads on to the packed
    // copy.
    if (!opened.opened() && opened.refused) return Error::bad_input(opened.error.text);
    // The opening is only a test: the file is closed again and load_into reads it by its path.
    // Once that test passes the plain copy is final, and a failed read gives false without a try
    // at the packed one.
    if (opened.opened() && files::close_for_game(opened.id).ok()) {
        const files::LoadResult loaded = ZELK_TRY(files::load_into(level_path, buffer));
        return loaded.ok;
    }
    const std::string name = ZELK_TRY(packed_name(level_path));
    const files::LoadResult loaded = ZELK_TRY(files::load_into(name, buffer));
    // A file without the mark counts as not read, whereas a marked file that will not unpack is
    // reported as damaged.
    if (!loaded.ok || std::memcmp(buffer.data(), "SQSL", 4) != 0) return false;
    // Unpacks in place: the buffer is the source, with loaded.count bytes in use, and also holds
    // the result that load_level goes on to read.
    auto unpacked = files::packed::unpack_packed_file(buffer, loaded.count);
    if (!unpacked) return files::report_damaged_file("the packed file " + name, unpacked.error().text);
    return true;
}

Status replace_scene_points(CourseTables& tables, std::span<const std::uint8_t> points) {
    ZELK_TRY(shared_table::replace_all(tables.scene_points, points));
    // Raised only after the table has been replaced, so a thread that sees the new count with an
    // acquire load also sees the new points. A failed replacement leaves the count alone.
    tables.face_changes.fetch_add(1, std::memory_order_acq_rel);
    return ok();
}

// Keeps the same order as the points; a load that replaces both raises the counter by two.
Status replace_records(CourseTables& tables, std::span<const std::uint8_t> records) {
    ZELK_TRY(shared_table::replace_all(tables.records, records));
    tables.face_changes.fetch_add(1, std::memory_order_acq_rel);
    return ok();
}

// Sorts the records by cell, writes them back and keeps the cell index.
Status sort_records(Session& session, std::uint32_t record_count) {
    // Bounded before the count is turned into a byte length for the read.
    if (record_count > course_words::most_records) return Error::bad_input(std::string(course_words::too_many_records));
    auto read = ZELK_TRY(shared_table::read_bytes(session.course.records, 0, std::size_t{record_count} * 32));
    if (!read) return Error::bad_input(std::string(course::outside));
    std::vector<std::uint8_t> records = std::move(*read);
    // Drops a partial record at the end: at 32 bytes a record, 100 bytes would come down to 96.
    records.resize(records.size() / course::record_size * course::record_size);
    const course::KindTables cells = course_words::sort_records_by_cell(records);
    // The sorted records go back before the index that describes them, so a failed write leaves
    // the earlier index in place.
    ZELK_TRY(shared_table::write_course_bytes(session.course, session.course.records, 0, records));
    *session.record_cells.write() = cells;
    return ok();
}

}  // namespace

Status load_level(Session& session, SceneOwner& scene) {
    session::write(session.scene_vars)->set_u32(prefs::cdat_number, 0);
    course_paths::reset_data_digits(session);
    level_trace("loadlevel");

    std::vector<std::uint8_t> buffer(course_words::buffer_size, 0);
    const std::string level_path = course_paths::level_path_text(session);
    if (!ZELK_TRY(read_course_data(level_path, buffer))) {
        logfile::write_program_line(
            fmt::format("race::load_level: the course data \"{}\" could not be read", level_path));
        return Error::recoverable(std::string(stage_unreadable));
    }
    level_trace("done");
    level_trace("next");

    const course_words::Layout layout = ZELK_TRY(course_words::read_layout(std::span<const std::uint8_t, course_words::header_size>(buffer.data(), course_words::header_size)));
    const std::span<const std::uint8_t> all(buffer);
    // records_end and faces_end are offsets from the start of the buffer, so each length is a
    // difference. The points have no end of their own and take everything up to the end of the
    // buffer.
    const auto records = all.subspan(course_words::header_size, layout.records_end - course_words::header_size);
    const auto faces = all.subspan(layout.records_end, layout.faces_end - layout.records_end);
    const auto points = all.subspan(layout.faces_end);

    *session.course_header.write() = layout.header;
    ZELK_TRY(replace_scene_points(session.course, points));
    ZELK_TRY(shared_table::replace_all(session.course.faces, faces));
    ZELK_TRY(replace_records(session.course, records));
    // Swapping with an empty vector frees the memory now, where clear() would keep the capacity.
    // The spans above point into it and must not be used from here on.
    std::vector<std::uint8_t>().swap(buffer);
    level_trace("this");
    level_trace("then");

    ZELK_TRY(course::reset_lit_faces(session.course, layout.header.counts, session.lit_faces));
    level_trace("ok");
    ZELK_TRY(sort_records(session, layout.header.counts.record_count));
    return best_line::build(session, scene);
}

}  // namespace zelk::race
