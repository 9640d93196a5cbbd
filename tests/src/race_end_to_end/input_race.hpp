// A race on the demo folder's stage with the real window pump and input worker: the fixture the
// keyboard and pad races share. The game clock stands still but for the 20 ms the tests move it
// on, and waits give up after ten seconds.
#pragma once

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
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/language_files.hpp"

namespace zelk::test {

// SDL's scancodes of the keys the test types.
constexpr std::int32_t key_up = 82, key_z = 29, key_right = 79, key_escape = 41, key_n = 17, key_y = 28;

inline void no_watch() {}

// Thrown by the race's closing path: the window was closed.
struct InputRaceClosed {};

// Escape let go, then Y typed: the quit question answered yes.
inline void answer_yes();

inline void send_key(std::int32_t scancode, bool down) {
    sdl::Event key;
    key.kind = sdl::Event::Kind::Key;
    key.scancode = scancode;
    key.down = down;
    ASSERT_TRUE(sdl::push_event(key));
}

// The answer texts begin with the letters the keys give.
inline std::string answer_texts(std::uint32_t k) {
    if (k == 195) return "yes";
    if (k == 196) return "no";
    if (k == 197) return "retire";
    return numbered_message(k);
}

class InputRace : public InDemoFolder {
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

    // The demo folder's race for one player in car 0, the language loaded.
    void ready_race() {
        draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        ASSERT_TRUE(install::config_files::load_languages(*owners.install_vars, owners.system->scratch));
        ASSERT_TRUE(install::config_files::load_record(owners.system->scratch));
        ASSERT_TRUE(language::load_language(owners).ok());
        level = std::make_unique<race::OwnedLevel>();
        const Status ready = ready_folder_race(owners, *level, demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
        namespace vc = race::view_cell;
        auto view = owners.session->race.view.write();
        view->set_u32(vc::car_count, 1);
        view->set_u32(vc::players, 1);
        view->set_u32(vc::views, 1);
        view->set_u32(vc::view1_car, race::blocks_store::car_handle(0));
        view->set_u32(vc::view2_car, race::blocks_store::car_handle(0));
    }
    // Moves the game clock on 20 ms at a time until the condition holds.
    template <typename Condition>
    bool with_the_clock_moving(Condition condition) {
        return wait_for([&] {
            system::freeze_clock(owners.system->clock, now += 20);
            return condition();
        });
    }
    // The race loop to its end; a closed window fails the test.
    static Status race_to_its_end(drive::RaceContext& context) {
        try {
            return drive::race_loop(context);
        } catch (const InputRaceClosed&) {
            ADD_FAILURE() << "the window closed";
            return ok();
        }
    }
    ReadGuard<blocks::CarBlocks> car() { return race::blocks_store::car_blocks_ref(*owners.session); }

    Owners owners = owners::construct_owners();
    std::unique_ptr<race::OwnedLevel> level;
    sync::WorkerStartRecord record;
    std::thread worker;
    Status worker_result = ok();
    std::uint32_t now = 100000;
};

inline void answer_yes() {
    send_key(key_escape, false);
    send_key(key_y, true);
    send_key(key_y, false);
}

}  // namespace zelk::test
