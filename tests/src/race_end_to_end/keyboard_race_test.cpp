// A race on the demo folder's stage driven from the keyboard as a player drives it: SDL key
// events go through the window pump into the input store, the input worker turns the first
// player's keys into its state words, and the race's car takes them. The quit question is answered
// with the keys N, then Y, typed through the language's keyboard layout (the language has no
// keyboard file: the default tables of a US keyboard).
#include "input_race.hpp"
#include "race_audio.hpp"
#include "sound/launch_sounds.hpp"

namespace zelk::test {
namespace {

class KeyboardRace : public InputRace {
  protected:
    void TearDown() override {
        stop_input_worker();
        if (audio) {
            EXPECT_TRUE(race::stop_sounds(*owners.sounds->race_sounds, sound::audio_calls(owners)).ok());
            audio.reset();
        }
        InputRace::TearDown();
    }
    // The race's sounds, which the quit question stops and starts, over an audio engine that
    // carries the queued commands out.
    std::unique_ptr<RaceAudio> audio;
};

TEST_F(KeyboardRace, TheAccelerateAndLeftKeysDriveTheCarAndTheQuitQuestionTakesNThenY) {
    ready_race();
    if (HasFatalFailure()) return;
    audio = std::make_unique<RaceAudio>(owners);
    const Status sounds = audio->set_up(static_cast<std::uint32_t>(demo().car_model));
    ASSERT_TRUE(sounds.ok()) << sounds.error().text;
    Session& session = *owners.session;
    system::freeze_clock(owners.system->clock, now);
    start_input_worker();
    // The race start hands the first player's keys (Z left, Up accelerate, Right gear up) to the
    // input thread, which sets the player up on the keyboard.
    race::LaunchContext launch{owners};
    launch.slots.players[0] = owners.players->players[0].value;
    race::create_controls(launch);
    // The thread's passes carry the command out and then read the keys: the clock moves on until
    // they have (the thread takes its first time when it starts).
    ASSERT_TRUE(with_the_clock_moving([&] { return player_enabled(); })) << "the race command was carried out";
    ASSERT_TRUE(with_the_clock_moving([&] { return state_words_follow_the_keys(); }));

    auto owned = drive::owned_race(owners, [] { throw InputRaceClosed{}; });
    drive::OwnedRace& race = *owned;
    race.hooks.show_frame = [](drive::RaceContext&) { return true; };
    // Each turn moves the game clock 20 ms on, and the race reads the state words only once the
    // input thread has made them from the keys the pump took.
    bool followed = true;
    drive::RaceHooks& hooks = race.hooks;
    hooks.key_step = [&, keys = hooks.key_step](drive::RaceContext& context) {
        system::freeze_clock(owners.system->clock, now += 20);
        followed = followed && wait_for([&] { return state_words_follow_the_keys(); });
        return keys(context);
    };
    // The script, frame by frame, from the car's steps since the countdown began.
    enum class Phase { Countdown, GearUp, Driving, Turning, FirstQuestion, Answered, SecondQuestion } phase{};
    float straight_speed = 0;
    std::array<double, 2> turn_start{}, turn_mid{}, turn_end{};
    std::int32_t steering_while_left = 0;
    bool on_road_while_turning = true;
    std::uint32_t frames_after_no = 0, paused_frames = 0;
    bool accelerating = false;
    // The question stops the race's sounds while it asks; racing on starts them again.
    const auto sounds_running = [&] { return owners.sounds->race_sounds->car_sounds_running != 0; };
    bool silent_while_asked = true, heard_after_no = false;
    const auto place = [&] {
        const auto c = car();
        return std::array<double, 2>{c->i32(drive::car::position) / 65536.0, c->i32(drive::car::position + 8) / 65536.0};
    };
    hooks.show_frame = [&](drive::RaceContext&) {
        const std::int32_t step = car()->i32(physics::car::start_clock);
        const bool paused = race::owner_shared::paused(session) != 0;
        switch (phase) {
        case Phase::Countdown:
            if (!accelerating) send_key(key_up, true);  // the engine revs through the countdown
            accelerating = true;
            if (step >= 810) {
                send_key(key_right, true);
                phase = Phase::GearUp;
            }
            break;
        case Phase::GearUp:
            if (step >= 830) {
                send_key(key_right, false);
                phase = Phase::Driving;
            }
            break;
        // The turn is taken on the straight, 13 to 26 m past the start, where the car keeps its
        // wheels on the road: held on later, it reaches the road's edge where the loop bends, runs onto the
        // grass, which holds a car's way less, and the bend would measure the grass, not the key.
        case Phase::Driving:
            if (step >= 1000) {
                straight_speed = car()->f32(physics::car::abs_speed);
                turn_start = place();
                send_key(key_z, true);
                phase = Phase::Turning;
            }
            break;
        case Phase::Turning:
            on_road_while_turning =
                on_road_while_turning && car()->i32(physics::car::surface_kind_under) == road_ground_kind;
            if (step == 1050) turn_mid = place();
            if (step >= 1100) {
                steering_while_left = car()->i32(drive::car::steering_input);
                turn_end = place();
                send_key(key_z, false);
                send_key(key_escape, true);
                phase = Phase::FirstQuestion;
            }
            break;
        case Phase::FirstQuestion:
            if (paused) silent_while_asked = silent_while_asked && !sounds_running();
            if (paused && ++paused_frames == 3) {
                send_key(key_escape, false);
                send_key(key_n, true);
                send_key(key_n, false);
            }
            if (!paused && paused_frames >= 3) phase = Phase::Answered;
            break;
        case Phase::Answered:
            if (frames_after_no == 0) heard_after_no = sounds_running();
            if (++frames_after_no == 10) send_key(key_escape, true);
            if (paused) {
                answer_yes();
                phase = Phase::SecondQuestion;
            }
            break;
        case Phase::SecondQuestion:
            break;
        }
        return true;
    };
    const Status ran = race_to_its_end(race.context);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(followed) << "the input thread followed the keys every turn";
    EXPECT_EQ(phase, Phase::SecondQuestion) << "N went on racing, Y left the race";
    EXPECT_GE(frames_after_no, 10u);
    EXPECT_TRUE(silent_while_asked) << "the race's sounds stop while the question asks";
    EXPECT_TRUE(heard_after_no) << "N starts the race's sounds again";
    EXPECT_GT(straight_speed, 3.0f) << "the accelerate key sped the car up";
    EXPECT_EQ(steering_while_left, -256) << "the left key steers full left";
    // The car's way bends: the direction from the first half of the turn to the second differs.
    const double first = std::atan2(turn_mid[1] - turn_start[1], turn_mid[0] - turn_start[0]);
    const double second = std::atan2(turn_end[1] - turn_mid[1], turn_end[0] - turn_mid[0]);
    double bend = std::fabs(second - first);
    if (bend > M_PI) bend = 2 * M_PI - bend;
    EXPECT_GT(bend, 0.05) << "the left key turned the car";
    EXPECT_TRUE(on_road_while_turning) << "the car turned on the road";
    EXPECT_EQ(car()->i32(drive::car::out_state), 0) << "the player left the race through the question";
    owned.reset();
    stop_input_worker();
    EXPECT_TRUE(worker_result.ok()) << worker_result.error().text;
    const std::string log = game_log();
    EXPECT_NE(log.find("INPUTTDB:START"), std::string::npos) << log;
    EXPECT_NE(log.find("INPUTTDB:QUIT"), std::string::npos) << log;
}

}  // namespace
}  // namespace zelk::test
