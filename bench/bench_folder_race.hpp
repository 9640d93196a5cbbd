// The demo folder's race in-process for the benchmarks: the folder written once (and made the
// current folder), the owners with its race ready over a software screen, the race driven by the
// scripted tape on a frozen clock, and one frame of it drawn and rasterised.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "drive/due_steps.hpp"
#include "drive/owned_race.hpp"
#include "scene/engine_tables_fill.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/input_tape.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test::bench_race {

// The folder written once, and the current folder while the benchmarks run.
inline const DemoFolder& folder() {
    static const DemoFolder demo = demo_folder();
    static const TempDir dir;
    static const bool written = [] {
        write_folder(dir.path(), demo);
        zero_texture_infos(dir.path(), demo);
        std::filesystem::current_path(dir.path());
        return true;
    }();
    (void)written;
    return demo;
}

// The owners with the folder's race ready, the race over them with no window, started on a
// frozen clock as the race loop starts it.
struct FolderRace {
    Owners owners = owners::construct_owners();
    race::OwnedLevel level;
    std::unique_ptr<drive::OwnedRace> owned;
    gfx::SharedPixels screen;
    std::uint32_t now = 100000;
    Status ready;

    FolderRace(std::uint32_t width, std::uint32_t height) {
        const DemoFolder& demo = folder();
        draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        // The game thread's recorder, as the start-up sets it: the frame's drawing is noted there
        // and rasterised from it (without one nothing reaches the screen).
        draw_calls::fans::set_thread_recorder(&owners.scene->recorders.slots[0]);
        // The game's arithmetic tables, as the front end fills them before any race: without
        // them the car dynamics multiply by zero and the drive step does next to no work.
        scene::build_engine_tables(*owners.session);
        ready = ready_folder_race(owners, level, demo);
        if (!ready.ok()) return;
        screen = use_software_screen(owners, width, height);
        view_car_0(owners);
        owners.session->replay_mode.write()->set_u32(sections::replay_mode::mode, 1);
        owned = drive::owned_race(owners, [] {});
        owned->hooks.follow_window = [](drive::RaceContext&) {};
        owned->hooks.show_frame = [](drive::RaceContext&) { return true; };
        test::use_input_tape(owned->hooks, *owners.input, test::scripted_tape(1));
        system::freeze_clock(owners.system->clock, now);
        drive::reset_draw_records(owned->context);
        owned->race.race_time = now;
        owned->race.stepped_time = now;
    }
    ~FolderRace() {
        owned.reset();
        tidy_folder_race(owners);
        draw_calls::fans::set_thread_recorder(nullptr);
    }
    // Runs the drive steps of the next `ms` of game time.
    Status advance(std::uint32_t ms) {
        now += ms;
        system::freeze_clock(owners.system->clock, now);
        return drive::run_due_steps(owned->context);
    }
};

// Draws the race's next frame and rasterises it; gives its seconds.
inline double frame_seconds(FolderRace& race) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!race.owned->hooks.draw_race_frame(race.owned->context).ok()) return -1;
    draw_calls::fans::draw_noted_frame();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace zelk::test::bench_race
