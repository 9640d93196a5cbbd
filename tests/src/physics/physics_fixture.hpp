// A Session with one synthetic car model and the current car set up to run, and a way to work on
// the car's records as the physics step does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/ground.hpp"
#include "physics/layout.hpp"
#include "physics/probe_points.hpp"
#include "physics/step.hpp"
#include "physics/work.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/car_figures.hpp"

namespace zelk::physics::testing {

// The step's parts with the car-in-the-course ones (the ground probe and feel, the crash steps, the body's
// move and the passes' speed steps) left out, for tests of the step's own flow on a car that has
// no course under it.
inline StepParts without_course_contacts(StepParts parts) {
    auto none = [](StepContext&) { return ok(); };
    for (StepPart* part : {&parts.place_probes, &parts.feel_ground, &parts.landing_bookkeeping, &parts.probe_and_keep,
                           &parts.sound_cue_e5, &parts.sum_body_contacts, &parts.body_contacts_to_motion,
                           &parts.contact_motion_step, &parts.sum_wheel_contacts, &parts.wheel_contacts_to_motion,
                           &parts.contact_correction, &parts.check_velocity, &parts.restore_first_pass_motion,
                           &parts.clear_wheel_records, &parts.crossed_edge, &parts.wall_contacts, &parts.ground_contact,
                           &parts.car_collisions, &parts.face_contact, &parts.find_clear_place, &parts.stuck_reset,
                           &parts.passed_split_point, &parts.wear_step})
        *part = none;
    return parts;
}

// Whether the course search finds the face under the plan point (x, z): every floor a fixture
// lays must be found, whatever the order its corners are wound in.
inline ::testing::AssertionResult floor_found(Session& session, std::uint32_t face, std::int32_t x, std::int32_t z) {
    GroundRecords ground;
    {
        auto query = ground.query.write();
        query->x = x;
        query->z = z;
        query->hint_face = face;
    }
    const Result<bool> found = ground_search(ground.mask, ground.query, session);
    if (!found.ok()) return ::testing::AssertionFailure() << "the search refused: " << found.error().text;
    const std::int32_t under = ground.query.read()->face;
    if (!*found || under != static_cast<std::int32_t>(face))
        return ::testing::AssertionFailure() << "the search found face " << under << ", not the floor " << face;
    return ::testing::AssertionSuccess();
}

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : session_(session::build_session()) {
        test::write_spec(*session_, 0, test::SpecRow{});
        test::set_up_current_car(*session_);
    }
    ~PhysicsTest() override { x87::load_control_word(x87::initial_control_word); }

    Session& session() { return *session_; }

    // Runs fn(CarWork&) on the live records.
    template <typename F>
    auto work(F&& fn) {
        return borrow_work(*session_, inputs_, std::forward<F>(fn));
    }
    // Runs fn(car image) on the current-car record.
    template <typename F>
    void car(F&& fn) {
        auto written = session_->current_car.write();
        CarImage image(*written);
        fn(image);
    }

    // The car's orientation and its turn matrix as the identity.
    void level_car() {
        car([](CarImage c) {
            for (std::size_t k = 0; k < 4; ++k) {
                c.set_f32(car::orientation + 20 * k, 1.0f);
                c.set_f32(car::turn_matrix + 20 * k, 1.0f);
            }
        });
    }
    float body_field(std::size_t n, std::size_t field) {
        return work([&](CarWork& w) { return w.record.f32(record::body(n) + field); });
    }

    // The race record's game mode.
    void set_game_mode(std::int32_t mode) {
        race::owner_shared::settings::write(*session_)->set_i32(race::settings_cell::game_mode, mode);
    }

    // The car's pace-note sign and car-event stretch (the sign times, the event codes, their
    // count, the sign scroll target and the event position), which no physics step writes: marked
    // with a pattern before a step, then read back for the bytes the step changed.
    static constexpr std::size_t signs_and_events = 3228, signs_and_events_end = 3304;
    static std::uint8_t sign_mark(std::size_t at) { return static_cast<std::uint8_t>(0xA5 ^ at); }
    void mark_signs_and_events() {
        car([](CarImage c) {
            for (std::size_t at = signs_and_events; at < signs_and_events_end; ++at) c.set_u8(at, sign_mark(at));
        });
    }
    std::vector<std::size_t> changed_signs_and_events() {
        std::vector<std::size_t> changed;
        car([&](CarImage c) {
            for (std::size_t at = signs_and_events; at < signs_and_events_end; ++at)
                if (c.u8(at) != sign_mark(at)) changed.push_back(at);
        });
        return changed;
    }

    // The thread's rounding mode for the rest of the test (0 nearest, 1 down, 2 up, 3 to zero).
    static void set_mode(int mode) {
        x87::load_control_word(static_cast<std::uint16_t>((x87::initial_control_word & ~x87::rounding_bits) | (mode << 10)));
    }

    RaceInputs inputs_;

  private:
    std::unique_ptr<Session> session_;
};

}  // namespace zelk::physics::testing
