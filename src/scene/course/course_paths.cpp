/*
 * Gives access to the course path texts inside the Session and cuts single texts out of them. The
 * strings returned are copies, so they keep the digits that stood there when they were taken.
 */
#include "scene/course/course_paths.hpp"

#include <algorithm>

#include "zelk/base/memory/session.hpp"

namespace zelk::race::course_paths {

// Ties the places in the header to the file name table: the last text begins at 397 with room for
// 25 bytes and ends at 422.
static_assert(initial_data::file_name_row(initial_data::FileNameField::source_local_data).offset +
                  initial_data::file_name_row(initial_data::FileNameField::source_local_data).size ==
              size);
static_assert(initial_data::file_name_row(initial_data::FileNameField::source_course_data_1).offset == level_path);
static_assert(initial_data::file_name_row(initial_data::FileNameField::local_data).offset == local_data);

std::span<std::uint8_t, size> texts(Session& session) {
    // A view of the Session's own bytes: writing through it changes the paths that later loads
    // build.
    return session.tables.file_names.all_mut().first<size>();
}

std::string text_in_room(Session& session, std::size_t at, std::size_t room) {
    auto bytes = texts(session).subspan(at, room);
    auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

Result<std::string> ended_text(Session& session, std::size_t at, std::size_t room) {
    auto bytes = texts(session).subspan(at, room);
    auto end = std::find(bytes.begin(), bytes.end(), 0);
    if (end == bytes.end()) return Error::bad_input(std::string(no_end));
    return std::string(bytes.begin(), end);
}

std::string level_path_text(Session& session) {
    // "srclvls\level01\cdat00c" has 23 characters, so with its NUL it just fills the room of 24.
    return text_in_room(session, level_path, level_path_room);
}

void reset_data_digits(Session& session) {
    // Only the two digits change, so each text keeps its length and its NUL.
    for (std::size_t at : data_digits) {
        texts(session)[at] = '0';
        texts(session)[at + 1] = '0';
    }
}

}  // namespace zelk::race::course_paths
