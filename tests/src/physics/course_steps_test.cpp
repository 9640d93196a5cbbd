// The whole physics step with the car's meeting with the course, run twice from the same start
// on the same small course (a floor face, a solid object ahead of the car, the body's points
// under the ground): the records come out byte for byte the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/course/face_contact.hpp"
#include "physics/step.hpp"
#include "physics_fixture.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/test/car_figures.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;

constexpr std::int32_t U = 0x10000;

struct StepsRun {
    std::vector<std::uint8_t> bytes;
    std::uint32_t touched_steps = 0;  // steps in which the car touched the course
    std::int32_t car_z = 0, probe_z = 0;  // where the car ended and where its last probe was
};

StepsRun course_steps(int steps) {
    auto session = session::build_session();
    test::write_spec(*session, 0, test::SpecRow{});
    test::set_up_current_car(*session);
    scene::build_engine_tables(*session);
    test::CourseTablesBuilder course;
    const std::uint32_t a = course.add_point(0, 0, 0), b = course.add_point(0x400000, 0, 0),
                        c = course.add_point(0, 0, 0x400000), d = course.add_point(0x400000, 0, 0x400000);
    const std::uint32_t floor = course.add_face({a, c, b, d});  // wound as the course files wind it
    const std::uint32_t post = course.add_face({0, 0, 0, 0});
    course.face(post) = test::CourseFace::mark(':', course.add_point(0x100000, 0, 0x100000 + 3 * U));
    course.add_cell(0, floor, post);
    course.load(*session);
    EXPECT_TRUE(floor_found(*session, floor, 0x100000, 0x100000));
    {
        const std::uint32_t up = std::bit_cast<std::uint32_t>(1.0f);
        std::array<std::uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &up, 4);
        for (std::uint32_t word : {12u, 13u})
            EXPECT_TRUE(shared_table::write_course_bytes(session->course, session->course.faces,
                                                         course::face_size * floor + 4 * word, bytes)
                            .ok());
    }
    session::write(session->texture_infos)->set_u8(16384 + 128 * 3 + material_class_byte, 1);
    FaceTables tables;
    tables.kinds[':'] = 3;
    {
        auto car = session->current_car.write();
        for (std::size_t k = 0; k < 4; ++k) {
            car->set_f32(car::orientation + 20 * k, 1.0f);
            car->set_f32(car::turn_matrix + 20 * k, 1.0f);
        }
        car->set_i32(car::position, 0x100000);
        car->set_i32(car::position + 8, 0x100000);
        car->set_u32(car::probe_count, 8);
        car->set_f32(car::velocity + 8, 4.0f);
        car->set_i32(car::throttle, 256);
        car->set_u32(car::random_state, 777);
        for (std::size_t i = 0; i < 64; ++i) car->set_u32(car::kept_probe_faces + 4 * i, floor);
        car->set_i32(car::position + 4, -100);  // every probe point a little under the floor
    }
    {
        auto record = session::physics_record_mut(*session);
        record->set_i32(record::front_reach, 2 * U);
        record->set_i32(record::rear_reach, 2 * U);
        record->set_i32(record::half_width, U);
        record->set_u32(record::pass_limit, 3);
    }
    CallerContext caller;
    caller.face_tables = &tables;
    caller.viewed_cars[0] = 1;
    StepContext context{*session, caller};
    StepsRun run;
    for (int k = 0; k < steps; ++k) {
        EXPECT_TRUE(car_physics_step(context).ok()) << k;
        run.touched_steps += session->current_car.read()->u8(car::touched);
    }
    auto car = session->current_car.read();
    run.car_z = car->i32(car::position + 8);
    run.probe_z = session->probe_record.read()->i32(pr::place + 4 * 128);
    run.bytes.assign(car->data(), car->data() + car->size);
    auto record = session::physics_record_ref(*session);
    run.bytes.insert(run.bytes.end(), record->all().begin(), record->all().end());
    auto crash = session->crash_record.read();
    run.bytes.insert(run.bytes.end(), crash->data(), crash->data() + crash->size);
    x87::load_control_word(x87::initial_control_word);
    return run;
}

TEST(CourseSteps, TheSameStepsOnTheSameCourseLeaveTheSameBytes) {
    const StepsRun first = course_steps(150);
    const StepsRun second = course_steps(150);
    EXPECT_GT(first.touched_steps, 0u);
    // The car moved and its probes went with it (its points all lie at its centre).
    EXPECT_GT(first.car_z, 0x100000);
    EXPECT_EQ(first.probe_z, first.car_z);
    EXPECT_EQ(first.touched_steps, second.touched_steps);
    EXPECT_EQ(first.bytes, second.bytes);
}

}  // namespace
}  // namespace zelk::physics::testing
