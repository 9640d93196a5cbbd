// The course header record that a level load keeps from the course file's header: the record
// and face counts and the seven header words (the first is the scene point count; the start
// placing writes a start place's heading, x, height and z over words 2, 4, 5 and 6).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/course_faces.hpp"

namespace zelk::course {

inline constexpr std::size_t header_word_count = 7;

struct CourseHeader {
    CourseCounts counts;
    std::array<std::uint32_t, header_word_count> words{};
    std::uint32_t scene_point_count() const { return words[0]; }
};

// The record cell index before any course is loaded: no cell holds a record.
inline KindTables empty_kind_tables() {
    KindTables tables;
    tables.first.fill(none);
    tables.last.fill(none);
    return tables;
}

}  // namespace zelk::course
