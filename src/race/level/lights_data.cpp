/*
 * Reads the file named by the stage_data field into a buffer of the light table's size, puts the
 * bytes that were read over the course's table, and then has the car lights set from the session.
 */
#include "race/level/lights_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "scene/course/course_paths.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {

Status load_lights_data(Session& session) {
    const std::span<const std::uint8_t> field = session.tables.file_name(initial_data::FileNameField::stage_data);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (end == field.end()) return Error::bad_input(std::string(course_paths::no_end));
    const std::string name(field.begin(), end);
    std::vector<std::uint8_t> bytes(course_cell::light_table_size);
    const std::size_t read = ZELK_TRY(scene::read_whole_file(name, bytes));
    // The write access ends with this block, before set_car_lights works on the same session.
    if (read > 0) {
        auto record = owner_course::course::write(session);
        record->put_bytes(course_cell::light_table, std::span<const std::uint8_t>(bytes).first(read));
    }
    owner_course::set_car_lights(session);
    return ok();
}

}  // namespace zelk::race
