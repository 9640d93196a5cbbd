// The car physics step: advances the current car by one fixed step of 0.01 s through a fixed
// sequence of forty sub-steps over the current-car record, the physics record and the other
// records of the Session. The first sub-step that fails ends the step with its error; the
// records keep what the earlier ones wrote.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <string_view>
#include <vector>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/notice_queue_record.hpp"
#include "zelk/base/memory/race_camera_records.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk::physics {

using race::RaceCues;
inline constexpr std::uint32_t no_time_limit_cheat = 0x10000;

struct FaceTables;
struct SplitRanking;
struct CourseTracking;
struct PartFall;
using RaceCamera = race::RaceCameraRecords;
struct CarLightingSources;
struct SoundFeed;

// What the caller of the step hands it besides the Session.
struct CallerContext {
    // The drive record's gear requests (its game mode is read from the race settings).
    RaceInputs inputs;
    // A non-zero entry marks a car that a player's view follows.
    std::array<std::uint32_t, 8> viewed_cars{};
    // The replay owner's first word, handed to the camera.
    std::uint32_t replay_word = 0;
    // The cheats record's flag word; bit 16 turns the arcade time limit off.
    std::uint32_t cheat_bits = 0;
    // The race sound record's three cue bytes, set to 1 by the race rules; none: no cue is kept.
    RaceCues* cues = nullptr;
    // Puts the current car back at its start place after a false-start hold; empty: the race
    // start of the car with fresh ground records and the network grid below.
    std::function<Status(Session&)> start_car;
    // A network race: the car put back takes its own grid place (the start options' network grid).
    bool network_grid = false;
    // The scene's object tables of the contact faces; none: no object has a material or points.
    const FaceTables* face_tables = nullptr;
    // The race's split ranking; none: no ranking, the split gaps stay as they are.
    SplitRanking* split_ranking = nullptr;
    // The race's words of the split crossing and its cues; none: no player hears a cue.
    CourseTracking* tracking = nullptr;
    // The race's sound words and sound objects the step's sounds write; none: nothing is heard.
    SoundFeed* sound = nullptr;
    // The cars' damage notice queues, by car; none: the notices' stages move, nothing is queued.
    race::NoticeQueues* notice_queues = nullptr;
    // The car feel record's notice watch word: the threshold of the last rule applied.
    float notice_watch = 0.0f;
    // The race's part settings and race slots (the fall limits are the blocks store's); none: no
    // part falls.
    const PartFall* part_fall = nullptr;
    // The race camera's records for the cars that players watch; none: the camera stays.
    RaceCamera* race_camera = nullptr;
    // The race's light colours and pause switch; none: the cars keep their light.
    const CarLightingSources* lighting = nullptr;
};

struct StepContext;
using StepPart = Status (*)(StepContext&);

// The operations of the car in the course, the sound, the race rules and the car's wheels,
// springs and forces that the step calls between its own work, each under its name.
#define ZELK_STEP_PARTS(X)                                                                            \
    X(reset_car_grades) X(race_bookkeeping) X(place_probes) X(feel_ground) X(landing_bookkeeping)     \
    X(probe_and_keep) X(wheel_surfaces) X(set_wheel_weights) X(downforce) X(turn_rate) \
    X(drive_wheels_step) X(air_drag) X(wheel_springs) X(sound_cue_e5) X(sum_body_contacts)            \
    X(body_contacts_to_motion) X(contact_motion_step) X(clear_wheel_records) X(crossed_edge)           \
    X(wall_contacts) X(ground_contact) X(car_collisions) X(face_contact) X(sum_wheel_contacts)        \
    X(wheel_contacts_to_motion) X(contact_correction) X(check_velocity) X(find_clear_place)           \
    X(restore_first_pass_motion) X(stuck_reset) X(car_sound_state) X(sound_ramp)                      \
    X(passed_split_point) X(cue_car_sound_last) X(notice_countdown) X(sound_mix) X(wear_step)         \
    X(place_car_sound) X(damage_notices) X(next_notice) X(update_camera) X(settle_on_wheels)          \
    X(drop_broken_parts) X(car_lighting) X(sum_forces) X(hit_octants) X(share_engine_sound)           \
    X(false_start) X(lasting_notice) X(rank_split_time) X(write_split_fields)

struct StepParts {
#define ZELK_STEP_PART_FIELD(name) StepPart name;
    ZELK_STEP_PARTS(ZELK_STEP_PART_FIELD)
#undef ZELK_STEP_PART_FIELD
};

// The parts as the game runs them.
const StepParts& default_parts();

struct StepContext {
    Session& session;
    CallerContext& caller;
    const StepParts& parts = default_parts();
    // Set by the contact passes when they ended at the pass limit rather than settled.
    bool passes_reached_limit = false;
};

// One numbered sub-step of the step.
struct SubStep {
    std::string_view name;
    std::function<Status(StepContext&)> run;
};
using SubStepTable = std::span<const SubStep>;

// The forty sub-steps in their order.
SubStepTable sub_steps();
inline constexpr std::size_t sub_step_count = 40;

// g_currentCar, the current car's number in the blocks store.
std::uint32_t current_car_number(Session& session);

// Runs the table's sub-steps in order; the first error ends the step.
Status car_physics_step(StepContext& context, SubStepTable table = sub_steps());

// The car's speed size: the length of its world velocity, rounded to f32.
float velocity_length(const CarImage& car);

// The race settings' game mode.
std::int32_t game_mode(Session& session);

// Runs fn(CarWork&) with the current-car record, the physics record and the engine parameter
// record borrowed for writing for the call; the inputs' game mode is the race settings'.
template <typename F>
auto borrow_work(Session& session, RaceInputs inputs, F&& fn) {
    inputs.game_mode = game_mode(session);
    auto car = session.current_car.write();
    auto record = session::physics_record_mut(session);
    auto engine = session.engine_parameters.write();
    CarWork work{CarImage(*car), record.image(), EngineImage(*engine), session.physics_constants, inputs};
    return fn(work);
}
template <typename F>
auto with_work(StepContext& context, F&& fn) {
    return borrow_work(context.session, context.caller.inputs, std::forward<F>(fn));
}

// with_work for a body that gives nothing (success then) or a Status.
template <typename F>
Status on_work(StepContext& c, F&& fn) {
    return with_work(c, [&](CarWork& work) -> Status {
        if constexpr (std::is_void_v<decltype(fn(work))>) {
            fn(work);
            return ok();
        } else {
            return fn(work);
        }
    });
}

}  // namespace zelk::physics

namespace zelk::drive {

// Refuses a current car past 7 ("a current car past 7 (the per-car table's room)"), else runs
// the physics step of the current car once.
Status step_physics(physics::StepContext& context);

}  // namespace zelk::drive
