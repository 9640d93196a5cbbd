/*
 * Fills a session with the figures of one car, so that code that reads the car list or the current
 * car has known values to work on. One function writes a record of the car list; the other points
 * the blocks store at car place 0, fills the current car's block and loads a small course if there
 * is none. Neither calls the other, and both write fields by byte offset into the session's shared
 * tables.
 */
#include "zelk/test/car_figures.hpp"

#include <string>

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::test {

void write_spec(Session& session, std::uint32_t model, const SpecRow& row) {
    auto& table = session.tables.car_list;
    // Records lie end to end, so model 2 starts at twice the record size; every offset below
    // counts from there.
    std::size_t at = std::size_t{model} * initial_data::car_list_record_size;
    for (std::size_t k = 0; k < 4; ++k) table.set_i32(at + 4 * k, row.gear_speeds[k]);
    std::string name = "00 TEST CAR";
    // Pads "00 TEST CAR" with spaces to the field's full width, so nothing of an earlier name
    // stays behind it.
    name.resize(initial_data::car_list_name_size, ' ');
    table.put_text(at + initial_data::car_list_name, name);
    table.set_f32(at + 40, row.handbrake_factor);
    table.set_f32(at + 44, row.brake_factor);
    table.set_u32(at + 48, row.drive_kind);
    table.set_u32(at + 52, row.gear_count);
    table.set_f32(at + 60, row.grip[0]);
    table.set_f32(at + 64, row.grip[1]);
    table.set_f32(at + 68, row.tyres[0]);
    table.set_f32(at + 72, row.tyres[1]);
    table.set_f32(at + 76, row.third_tyre);
    for (std::size_t k = 0; k < 3; ++k) table.set_i32(at + 80 + 4 * k, row.rev_marks[k]);
    table.set_f32(at + 112, row.downforce);
    table.set_i32(at + 116, row.rated_revs);
    table.set_i32(at + 120, row.rated_output);
    for (std::size_t k = 0; k < 9; ++k) table.set_f32(at + 124 + 4 * k, row.curve[k]);
    table.set_f32(at + 160, row.byte_160);
    table.set_f32(at + 164, row.upshift);
    table.set_f32(at + 168, row.first_downshift);
    table.set_f32(at + 172, row.second_downshift);
}

void set_up_current_car(Session& session, const CarSetup& setup) {
    {
        auto store = race::blocks_store::borrow_blocks_store_mut(session);
        store->set_u32(race::blocks_store::word_at(race::blocks_store::current_car_word), 0);
        store->set_u32(race::blocks_store::word_at(race::blocks_store::car_places_word),
                       race::blocks_store::car_handle(0));
    }
    auto car = session.current_car.write();
    // Must come before the setters: clearing afterwards would wipe the figures just written.
    car->clear();
    car->set_i32(36, setup.start_clock);
    car->set_u32(48, setup.model);
    car->set_i32(52, setup.gearing);
    car->set_u32(472, setup.probe_count);
    car->set_f32(868, setup.engine_power);
    car->set_u32(944, setup.no_selection_keys);
    car->set_u8(3392, setup.gearbox_kind);
    car->set_u8(3394, 1);
    car->set_u8(0, 1);  // the surface condition is present, column 0
    // A course that already has faces is kept; otherwise the car gets one square face with sides
    // of 0x100000, listed in a single cell with key 0.
    if (session.course.faces.absent()) {
        CourseTablesBuilder course;
        const std::uint32_t a = course.add_point(0, 0, 0), b = course.add_point(0, 0, 0x100000);
        const std::uint32_t c = course.add_point(0x100000, 0, 0), d = course.add_point(0x100000, 0, 0x100000);
        course.add_cell(0, 0, course.add_face({a, b, c, d}));
        course.load(session);
    }
}

}  // namespace zelk::test
