// The car physics step: its sub-steps in order, its own refusals, the contact passes, the impact
// a contact leaves for its step alone, the stall rule and the step's reproducibility.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/course/wear.hpp"
#include "physics/race_fields.hpp"
#include "physics/step.hpp"
#include "physics_fixture.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::physics::testing {
namespace {

// What the test parts below saw; reset by each test.
struct PartCalls {
    int feel_ground = 0;
    int find_clear_place = 0;
    int restore_motion = 0;
    bool set_contact_flag = false;
    bool hit = false;
    float impulse = 0.0f;  // the strongest impulse a contact of the step leaves, 0: no contact
};
thread_local PartCalls calls;

Status counting_feel_ground(StepContext&) {
    ++calls.feel_ground;
    return ok();
}
Status counting_clear_place(StepContext&) {
    ++calls.find_clear_place;
    return ok();
}
Status counting_restore(StepContext&) {
    ++calls.restore_motion;
    return ok();
}
Status moving_face_contact(StepContext& c) {
    if (!calls.set_contact_flag) return ok();
    return with_work(c, [](CarWork& w) {
        w.record.set_i32(record::contact_flag, 1);
        return ok();
    });
}
Status hitting_wear(StepContext& c) {
    if (!calls.hit) return ok();
    return with_work(c, [](CarWork& w) {
        w.car.set_u8(car::hit_this_step, 1);
        return ok();
    });
}

// A contact as the face contact makes one: the car-frame point of the hit ahead and to the left,
// the impulse the car's speed.
Status impulse_contact(StepContext& c) {
    if (calls.impulse == 0.0f) return ok();
    return with_work(c, [](CarWork& w) {
        w.car.set_f32(car::contact_point, -0.5f);
        w.car.set_f32(car::contact_point + 8, 1.5f);
        if (w.car.f32(car::strongest_impulse) < calls.impulse) w.car.set_f32(car::strongest_impulse, calls.impulse);
        return ok();
    });
}

StepParts test_parts() {
    StepParts parts = without_course_contacts(default_parts());
    parts.feel_ground = counting_feel_ground;
    parts.find_clear_place = counting_clear_place;
    parts.restore_first_pass_motion = counting_restore;
    parts.face_contact = moving_face_contact;
    parts.wear_step = hitting_wear;
    return parts;
}

class StepTest : public PhysicsTest {
  protected:
    StepTest() { calls = {}; }
    Status step(SubStepTable table = sub_steps()) {
        StepContext context{session(), caller_, parts_};
        return car_physics_step(context, table);
    }
    // The default table with each entry recorded before it runs, and entry `replace` run by
    // `instead` when given.
    std::vector<SubStep> recording(std::string_view replace = {}, std::function<Status(StepContext&)> instead = {}) {
        std::vector<SubStep> table;
        for (const SubStep& s : sub_steps()) {
            auto run = s.name == replace && instead ? instead : s.run;
            table.push_back({s.name, [this, name = std::string(s.name), run](StepContext& c) {
                                 ran_.push_back(name);
                                 return run(c);
                             }});
        }
        return table;
    }

    CallerContext caller_;
    StepParts parts_ = test_parts();
    std::vector<std::string> ran_;
};

TEST_F(StepTest, RunsTheFortySubStepsInOrder) {
    auto table = recording();
    ASSERT_EQ(table.size(), sub_step_count);
    ASSERT_TRUE(step(table).ok());
    ASSERT_EQ(ran_.size(), sub_step_count);
    EXPECT_EQ(ran_[1], "random step");
    EXPECT_EQ(ran_[2], "load_car_specs");
    EXPECT_EQ(ran_[18], "physics::gearing::shift_step");
    EXPECT_EQ(ran_[19], "physics::engine_step");
    EXPECT_EQ(ran_[28], "contact passes");
    EXPECT_EQ(ran_.back(), "physics::lasting_notice");
}

TEST_F(StepTest, FirstErrorEndsTheStep) {
    auto table = recording("abs_speed", [](StepContext&) -> Status { return Error::bad_input("stop here"); });
    auto status = step(table);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "stop here");
    ASSERT_EQ(ran_.size(), 5u);
    EXPECT_EQ(ran_.back(), "abs_speed");
    // What the earlier sub-steps wrote stays.
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::engine_speed_max), 8500.0f); });
}

TEST_F(StepTest, RandomStateSteps) {
    ASSERT_TRUE(step().ok());
    work([](CarWork& w) { EXPECT_EQ(w.car.u32(car::random_state), 0x87654321u); });
}

TEST_F(StepTest, ProbeCountRefusals) {
    struct Case {
        std::uint32_t count;
        const char* text;
        const char* last;
    };
    for (Case c : {Case{65, "a list of more than 0x40 dwords (past the saved list's room)", "saved probe words"},
                   Case{0, "a probe count of 0 or past 0x40", "contact passes"}}) {
        ran_.clear();
        car([&](CarImage image) { image.set_u32(car::probe_count, c.count); });
        auto status = step(recording());
        ASSERT_FALSE(status.ok()) << c.count;
        EXPECT_EQ(status.error().text, c.text);
        EXPECT_EQ(ran_.back(), c.last);
    }
}

TEST_F(StepTest, SavesTheProbeWords) {
    parts_.wheel_surfaces = [](StepContext&) { return ok(); };  // the words name no face of the course
    car([](CarImage c) {
        for (std::uint32_t k = 0; k < 4; ++k) c.set_u32(car::probe_words + 4 * k, 100 + k);
    });
    ASSERT_TRUE(step().ok());
    auto probes = session().probe_record.read();
    EXPECT_EQ(probes->u32(sections::probe_record::kept_list + 12), 103u);
    EXPECT_EQ(probes->u32(sections::probe_record::kept_list + 16), 0u);
}

TEST_F(StepTest, ContactPasses) {
    struct Case {
        std::uint32_t limit;
        bool moves;
        int passes;
        int clear_place;
        int restore;
    };
    // A pass that moves nothing ends the passes; with the limit 0 one pass still runs.
    for (Case c : {Case{10, false, 1, 0, 0}, Case{0, true, 1, 1, 1}, Case{3, true, 3, 1, 1}}) {
        calls = {};
        calls.set_contact_flag = c.moves;
        work([&](CarWork& w) { w.record.set_u32(record::pass_limit, c.limit); });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(calls.feel_ground, c.passes + 2) << c.limit;  // one before and one after the passes
        EXPECT_EQ(calls.find_clear_place, c.clear_place) << c.limit;
        EXPECT_EQ(calls.restore_motion, c.restore) << c.limit;
        work([&](CarWork& w) {
            EXPECT_EQ(w.record.u32(record::pass_counter), c.moves ? static_cast<std::uint32_t>(c.passes) : 0u);
        });
    }
}

TEST_F(StepTest, GearOutsideTheTableStopsAtTheEngineAfterTheGearbox) {
    auto table = recording("physics::gearing::shift_step", [](StepContext& c) {
        return with_work(c, [](CarWork& w) {
            w.car.set_i32(car::gear, 8);
            return ok();
        });
    });
    auto status = step(table);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a gear outside g_gearRatios (-1 ..= 7)");
    ASSERT_EQ(ran_.size(), 20u);
    EXPECT_EQ(ran_[18], "physics::gearing::shift_step");
}

TEST_F(StepTest, StallOnImpact) {
    for (bool hit : {false, true}) {
        calls = {};
        calls.hit = hit;
        car([](CarImage c) {
            c.set_i32(car::gear, 2);
            c.set_i32(car::shift_delay, 0);
            c.set_i32(car::drive_cut, 0);
        });
        ASSERT_TRUE(step().ok());
        work([&](CarWork& w) {
            // The engine runs at its idle speed, under the stall speed.
            EXPECT_LT(w.car.f32(car::engine_speed), w.record.f32(record::stall_revs));
            EXPECT_EQ(w.car.i32(car::gear), hit ? 0 : 2) << hit;
            EXPECT_EQ(w.car.i32(car::shift_delay), hit ? 20 : 0) << hit;
            EXPECT_EQ(w.car.i32(car::drive_cut), hit ? 5 : 0) << hit;
            EXPECT_EQ(w.car.u8(car::gear_changed), hit ? 1 : 0) << hit;
        });
    }
}

// A contact's impulse is the step's impact: the wear of its own step takes it, and the next step
// starts without it. A hard hit (20 m/s: `collamt` 400 / 45 / 70, past the parts' floor) wears
// the parts once; the steps after it add only the general wear, so the car does not break down
// standing still after it.
TEST_F(StepTest, AContactWearsTheCarInItsOwnStepAlone) {
    parts_.face_contact = impulse_contact;
    parts_.wear_step = default_parts().wear_step;
    const std::array<std::size_t, 5> parts{gauge::engine, gauge::clutch, gauge::diff, gauge::elect, gauge::bdywrk};
    const std::array<const char*, 5> names{"engine", "clutch", "differential", "electrics", "bodywork"};
    const auto gauges = [&] {
        return work([&](CarWork& w) {
            std::array<float, 5> g{};
            for (std::size_t k = 0; k < parts.size(); ++k) g[k] = w.car.f32(gauge::at(parts[k]));
            return g;
        });
    };
    calls.impulse = 20.0f;
    ASSERT_TRUE(step().ok());
    const std::array<float, 5> hit = gauges();
    const float collamt = 20.0f * 20.0f / 45.0f / 70.0f;
    // Each part's rate times the amount (the engine's for a front corner), over its general wear.
    const std::array<float, 5> rates{30, 15, 10, 15, 8};
    for (std::size_t k = 0; k < parts.size(); ++k) EXPECT_NEAR(hit[k], rates[k] * collamt, 0.01f) << names[k];

    calls.impulse = 0.0f;
    for (int k = 0; k < 300; ++k) ASSERT_TRUE(step().ok()) << k;
    work([](CarWork& w) {
        EXPECT_EQ(w.car.f32(car::strongest_impulse), 0.0f);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(w.car.f32(car::contact_point + 4 * k), 0.0f) << k;
        EXPECT_EQ(w.car.u8(car::broken_down), 0);
    });
    const std::array<float, 5> after = gauges();
    for (std::size_t k = 0; k < parts.size(); ++k) EXPECT_NEAR(after[k], hit[k], 0.05f) << names[k];
}

TEST_F(StepTest, EngineSpeedStaysWithinIdleAndHighest) {
    car([](CarImage c) {
        c.set_i32(car::throttle, 256);
        c.set_f32(car::engine_speed, 20000.0f);
    });
    ASSERT_TRUE(step().ok());
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::engine_speed), w.record.f32(record::highest_revs)); });
    car([](CarImage c) {
        c.set_i32(car::throttle, 0);
        c.set_i32(car::brake, 1);
        c.set_f32(car::engine_speed, 10.0f);
    });
    ASSERT_TRUE(step().ok());
    work([](CarWork& w) { EXPECT_LT(w.car.f32(car::engine_speed), w.record.f32(record::idle_revs)); });
}

TEST_F(StepTest, CurrentCarPastSevenIsRefused) {
    {
        auto store = race::blocks_store::borrow_blocks_store_mut(session());
        store->set_u32(race::blocks_store::word_at(race::blocks_store::current_car_word), 8);
    }
    StepContext context{session(), caller_, parts_};
    auto status = drive::step_physics(context);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a current car past 7 (the per-car table's room)");
    work([](CarWork& w) { EXPECT_EQ(w.car.u32(car::random_state), 0u); });  // the step did not run
    // Past the blocks store's check, the camera sub-step refuses the number too.
    status = step();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a car number past the eight");
}

// The glow word moves by 4 toward 256 times its target each step, and stays where it is while
// the race settings' glow-freezing byte is set.
TEST_F(StepTest, TheGlowFollowsItsTargetUnlessTheRaceFreezesIt) {
    for (const std::uint8_t frozen : {0, 1}) {
        SCOPED_TRACE(int{frozen});
        race::owner_shared::settings::write(session())->set_u8(race::settings_cell::glow_frozen, frozen);
        work([](CarWork& w) {
            w.car.set_i32(car::glow_hold, 0);
            w.car.set_i32(car::glow_target, 1);
            w.car.set_i32(car::glow, 100);
        });
        ASSERT_TRUE(step().ok());
        work([frozen](CarWork& w) { EXPECT_EQ(w.car.i32(car::glow), frozen ? 100 : 104); });
    }
}

// A thousand steps of a car in neutral at full throttle, in the rounding mode given; the
// records' bytes after them.
std::vector<std::uint8_t> thousand_steps(std::uint16_t control_word) {
    x87::load_control_word(control_word);
    auto session = session::build_session();
    test::write_spec(*session, 0, test::SpecRow{});
    test::set_up_current_car(*session);
    {
        auto car = session->current_car.write();
        car->set_i32(car::throttle, 256);
        car->set_u32(car::random_state, 12345);
        car->set_f32(car::velocity, 3.0f);
    }
    CallerContext caller;
    static const StepParts parts = without_course_contacts(default_parts());
    StepContext context{*session, caller, parts};
    for (int k = 0; k < 1000; ++k) EXPECT_TRUE(car_physics_step(context).ok());
    std::vector<std::uint8_t> bytes;
    auto car = session->current_car.read();
    bytes.insert(bytes.end(), car->data(), car->data() + car->size);
    auto record = session::physics_record_ref(*session);
    bytes.insert(bytes.end(), record->all().begin(), record->all().end());
    x87::load_control_word(x87::initial_control_word);
    return bytes;
}

TEST(StepReproduces, SameBytesOnEveryRunAndThread) {
    std::uint16_t down = (x87::initial_control_word & ~x87::rounding_bits) | 0x0400;
    auto first = thousand_steps(down);
    auto second = thousand_steps(down);
    std::vector<std::uint8_t> other_thread;
    std::thread worker([&] { other_thread = thousand_steps(down); });
    worker.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, other_thread);
    EXPECT_NE(first, thousand_steps(x87::initial_control_word));  // the mode does matter
}

}  // namespace
}  // namespace zelk::physics::testing
