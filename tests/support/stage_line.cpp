/*
 * Collects the stops of a stage line and writes them into a Session. The add calls grow stops_ and
 * notes_ together, mark and notes then change stops already added, and load turns each stop into a
 * course face and checkpoint table entries.
 */
#include "zelk/test/stage_line.hpp"

#include <array>
#include <stdexcept>

#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/test/course_file.hpp"

namespace zelk::test {
namespace {

namespace cp = session::checkpoints;
namespace rs = race::course_cell;
// Byte offsets within a face of a stop's eight notes, which are not contiguous.
constexpr std::array<std::size_t, 8> note_slot_bytes{40, 41, 42, 43, 25, 26, 27, 32};

}  // namespace

StageLineBuilder& StageLineBuilder::add(LineStop stop) {
    stops_.push_back(stop);
    notes_.emplace_back(8, 0);
    return *this;
}

StageLineBuilder& StageLineBuilder::add_straight(std::uint32_t count, std::int32_t step) {
    for (std::uint32_t i = 0; i < count; ++i) add({static_cast<std::int32_t>(i) * step, 0, 0});
    return *this;
}

StageLineBuilder& StageLineBuilder::mark(std::uint32_t position, std::uint8_t value) {
    stops_.at(position).mark = value;
    return *this;
}

StageLineBuilder& StageLineBuilder::notes(std::uint32_t place, const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) {
        // place counts notes across stops, eight each: 13 is stop 1, slot 5. A run continues into
        // the next stop, and at throws past the last.
        notes_.at(place >> 3).at(place & 7) = b;
        ++place;
    }
    return *this;
}

void StageLineBuilder::load(Session& session) const {
    std::vector<std::uint8_t> faces;
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        CourseFace face = CourseFace::mark(62, 0);
        face.set_u8(38, stops_[i].mark);
        for (std::size_t s = 0; s < 8; ++s) face.set_u8(note_slot_bytes[s], notes_[i][s]);
        faces.insert(faces.end(), face.bytes.begin(), face.bytes.end());
    }
    if (!shared_table::replace_all(session.course.faces, faces).ok()) throw std::runtime_error("course faces");
    session.course_header.write()->counts.face_count = static_cast<std::uint32_t>(stops_.size());
    {
        auto tables = session::write(session.checkpoint_tables);
        auto& t = tables.image();
        for (std::size_t i = 0; i < stops_.size(); ++i) {
            // Table positions are in words, hence the factor 4; headings sit two words further on
            // than the stop's index.
            t.set_u32(4 * (cp::a_first_word + i), static_cast<std::uint32_t>(i));
            t.set_i32(4 * (cp::e_first_word + i), stops_[i].distance);
            t.set_i32(4 * (cp::c_first_word + i + 2), stops_[i].heading);
        }
    }
    const auto count = static_cast<std::uint32_t>(stops_.size());
    session.race.settings.write()->set_u32(race::settings_cell::numsorted, numsorted.value_or(count));
    auto course = session.race.course.write();
    course->set_u32(rs::numblo, numsorted.value_or(count));
    // With neither override set, this is the stop count less one: 5 stops give 4, none give -1.
    course->set_i32(rs::numsortedm1, numsortedm1.value_or(static_cast<std::int32_t>(numsorted.value_or(count)) - 1));
}

}  // namespace zelk::test
