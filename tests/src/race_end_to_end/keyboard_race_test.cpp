// A race on the demo folder's stage driven from the keyboard as a player drives it: SDL key
// events go through the window pump into the input store, the input worker turns the first
// player's keys into its state words, and the race's car takes them. The quit question is answered
// with the keys N, then Y, typed through the language's keyboard layout (the language has no
// keyboard file: the default tables of a US keyboard).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "../game_folder/demo_folder.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "drive/car_fields.hpp"
#include "drive/owned_race.hpp"
#include "drive/race_loop.hpp"
#include "input/read_device.hpp"
#include "install/steps/config_files.hpp"
#include "physics/layout.hpp"
#include "race/launch/race_controls.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "system/start/language_step.hpp"
#include "threading/input_worker.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/folder_race.hpp"
#include "zelk/test/language_files.hpp"

namespace zelk::test {
namespace {

// SDL's scancodes of the keys the test types.
constexpr std::int32_t key_up = 82, key_z = 29, key_right = 79, key_escape = 41, key_n = 17, key_y = 28;

void no_watch() {}

void send_key(std::int32_t scancode, bool down) {
    sdl::Event key;
    key.kind = sdl::Event::Kind::Key;
    key.scancode = scancode;
    key.down = down;
    ASSERT_TRUE(sdl::push_event(key));
}

// The answer texts begin with the letters the keys give.
std::string answer_texts(std::uint32_t k) {
    if (k == 195) return "yes";
    if (k == 196) return "no";
    if (k == 197) return "retire";
    return numbered_message(k);
}

class KeyboardRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
        write_language(dir, "files/english/locale/", answer_texts);
        logfile::set_log_level(2);
        ASSERT_TRUE(sdl::init_video());
        shell::set_close_watch(no_watch);
        while (sdl::poll_event()) {
        }
    }
    void TearDown() override {
        stop_input_worker();
        if (level) tidy_folder_race(owners);
        InDemoFolder::TearDown();
    }

    void start_input_worker() {
        owners.system->window.active.store(1);
        record.sounds = owners.sounds.get();
        record.system = owners.system.get();
        record.input = owners.input.get();
        worker = std::thread([this] { worker_result = threading::run_input_worker(record); });
    }
    // The quit flag ends the worker, the clock standing still or not.
    void stop_input_worker() {
        if (!worker.joinable()) return;
        owners.system->window.quit.store(1);
        worker.join();
        owners.system->window.quit.store(0);
    }
    // Waits (a few seconds at most) until the condition holds.
    template <typename Condition>
    bool wait_for(Condition condition) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool player_enabled() {
        input::PlayerDevice& player = owners.input->players[0];
        std::lock_guard hold(player.lock);
        return player.enabled != 0;
    }
    // The first player's state words as the input thread makes them from the keys held now.
    bool state_words_follow_the_keys() {
        input::PlayerDevice& player = owners.input->players[0];
        std::array<std::uint8_t, 12> bindings{};
        {
            std::lock_guard hold(player.lock);
            if (player.enabled == 0) return false;
            bindings = player.bindings;
        }
        return input::state_words(player) ==
               input::compute_state(bindings, *owners.input, std::nullopt, std::nullopt, 0);
    }

    Owners owners = owners::construct_owners();
    std::unique_ptr<race::OwnedLevel> level;
    sync::WorkerStartRecord record;
    std::thread worker;
    Status worker_result = ok();
    std::uint32_t now = 100000;
};

TEST_F(KeyboardRace, TheAccelerateAndLeftKeysDriveTheCarAndTheQuitQuestionTakesNThenY) {
    draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
    ASSERT_TRUE(install::config_files::load_languages(*owners.install_vars, owners.system->scratch));
    ASSERT_TRUE(install::config_files::load_record(owners.system->scratch));
    ASSERT_TRUE(language::load_language(owners).ok());
    level = std::make_unique<race::OwnedLevel>();
    const Status ready = ready_folder_race(owners, *level, demo());
    ASSERT_TRUE(ready.ok()) << ready.error().text;
    Session& session = *owners.session;
    {
        namespace vc = race::view_cell;
        auto view = session.race.view.write();
        view->set_u32(vc::car_count, 1);
        view->set_u32(vc::players, 1);
        view->set_u32(vc::views, 1);
        view->set_u32(vc::view1_car, race::blocks_store::car_handle(0));
        view->set_u32(vc::view2_car, race::blocks_store::car_handle(0));
    }
    system::freeze_clock(owners.system->clock, now);
    start_input_worker();
    // The race start hands the first player's keys (Z left, Up accelerate, Right gear up) to the
    // input thread, which sets the player up on the keyboard.
    race::LaunchContext launch{owners};
    launch.slots.players[0] = owners.players->players[0].value;
    race::create_controls(launch);
    // The thread's passes carry the command out and then read the keys: the clock moves on until
    // they have (the thread takes its first time when it starts).
    const auto with_the_clock_moving = [&](auto condition) {
        return wait_for([&] {
            system::freeze_clock(owners.system->clock, now += 20);
            return condition();
        });
    };
    ASSERT_TRUE(with_the_clock_moving([&] { return player_enabled(); })) << "the race command was carried out";
    ASSERT_TRUE(with_the_clock_moving([&] { return state_words_follow_the_keys(); }));

    struct Closed {};
    auto owned = drive::owned_race(owners, [] { throw Closed{}; });
    drive::OwnedRace& race = *owned;
    race.hooks.show_frame = [](drive::RaceContext&) { return true; };
    const auto car = [&session] { return race::blocks_store::car_blocks_ref(session); };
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
    std::uint32_t frames_after_no = 0, paused_frames = 0;
    bool accelerating = false;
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
        case Phase::Driving:
            if (step >= 1100) {
                straight_speed = car()->f32(physics::car::abs_speed);
                turn_start = place();
                send_key(key_z, true);
                phase = Phase::Turning;
            }
            break;
        case Phase::Turning:
            if (step == 1150) turn_mid = place();
            if (step >= 1200) {
                steering_while_left = car()->i32(drive::car::steering_input);
                turn_end = place();
                send_key(key_z, false);
                send_key(key_escape, true);
                phase = Phase::FirstQuestion;
            }
            break;
        case Phase::FirstQuestion:
            if (paused && ++paused_frames == 3) {
                send_key(key_escape, false);
                send_key(key_n, true);
                send_key(key_n, false);
            }
            if (!paused && paused_frames >= 3) phase = Phase::Answered;
            break;
        case Phase::Answered:
            if (++frames_after_no == 10) send_key(key_escape, true);
            if (paused) {
                send_key(key_escape, false);
                send_key(key_y, true);
                send_key(key_y, false);
                phase = Phase::SecondQuestion;
            }
            break;
        case Phase::SecondQuestion:
            break;
        }
        return true;
    };
    Status ran = ok();
    try {
        ran = drive::race_loop(race.context);
    } catch (const Closed&) {
        FAIL() << "the window closed";
    }
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(followed) << "the input thread followed the keys every turn";
    EXPECT_EQ(phase, Phase::SecondQuestion) << "N went on racing, Y left the race";
    EXPECT_GE(frames_after_no, 10u);
    EXPECT_GT(straight_speed, 3.0f) << "the accelerate key sped the car up";
    EXPECT_EQ(steering_while_left, -256) << "the left key steers full left";
    // The car's way bends: the direction from the first half of the turn to the second differs.
    const double first = std::atan2(turn_mid[1] - turn_start[1], turn_mid[0] - turn_start[0]);
    const double second = std::atan2(turn_end[1] - turn_mid[1], turn_end[0] - turn_mid[0]);
    double bend = std::fabs(second - first);
    if (bend > M_PI) bend = 2 * M_PI - bend;
    EXPECT_GT(bend, 0.05) << "the left key turned the car";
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
