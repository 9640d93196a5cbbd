// A whole race on the smallest complete game folder's stage: the level loaded over the owners as
// a race loads it, car 0 started on the course, then the race loop with the car dynamics, its
// player driven by the scripted tape. The race is the same whatever the frame rate and the pool's
// size, a play-back of it checks every second the same, and one changed input word changes the
// seconds from its own on.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <memory>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "../game_folder/demo_folder.hpp"
#include "debug/dev_counters.hpp"
#include "drive/car_fields.hpp"
#include "drive/owned_race.hpp"
#include "hud/views/draw_pool.hpp"
#include "hud/views/switches.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/broken_parts.hpp"
#include "physics/course/camera_records.hpp"
#include "physics/course/split_ranking.hpp"
#include "physics/course/wear.hpp"
#include "physics/layout.hpp"
#include "physics/race_fields.hpp"
#include "effects/particles/car_marks.hpp"
#include "effects/particles/exhaust.hpp"
#include "effects/ring_entries.hpp"
#include "effects/windscreen/shadow_view.hpp"
#include "hud/frame/frame_owner.hpp"
#include "race/frame_draw/view_frame_step.hpp"
#include "scene/view_place.hpp"
#include "race_run.hpp"
#include "dumped_frame.hpp"
#include "ring_kinds.hpp"
#include "trackside_watch.hpp"
#include "race/frame_draw/session_view.hpp"
#include "scene/course/course_prefs.hpp"
#include "race/set_up/race_words.hpp"
#include "race/launch/settings_copy.hpp"
#include "saves/paired_switches.hpp"
#include "menu_state/menu_owner.hpp"
#include "zelk/core/race/race_tables.hpp"
#include "strings/split_name.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/crash_record.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/demo/files/packer.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk::test {
namespace {

void ready_race(Owners& owners) {
    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    level = std::make_unique<race::OwnedLevel>();
    const Status ready = test::ready_folder_race(owners, *level, demo());
    ASSERT_TRUE(ready.ok()) << ready.error().text;
}

// The race's settings as a race from the menus takes them, before the level is readied: the
// options store's switches into the front end's words (as reading the options does), then the
// settings copy from the front end into the race, with the start entries behind the league.
void take_front_end_settings(Owners& owners) {
    saves::follow_paired_switches(owners);
    const Status copied =
        race::settings_copy::copy_settings_in(*owners.session, 0, owners.saves->best_times_store->table(0));
    ASSERT_TRUE(copied.ok()) << copied.error().text;
}

class FolderRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
    RaceRunSettings race_of(double fps, std::size_t workers) {
        RaceRunSettings settings;
        settings.cars = 1;
        settings.players = 1;
        settings.frames_per_second = fps;
        settings.pool_workers = workers;
        settings.seconds = 14;
        settings.tape = test::scripted_tape(1);
        settings.prepare = ready_race;
        settings.tidy = tidy_folder_race;
        return settings;
    }
    // A race whose turns look at its owners: `raced` is set once the level is ready.
    RaceRunSettings watched_race(Owners*& raced, std::uint32_t seconds) {
        RaceRunSettings settings = race_of(60, 1);
        settings.seconds = seconds;
        settings.prepare = [&raced](Owners& owners) {
            ready_race(owners);
            raced = &owners;
        };
        return settings;
    }
    // The recording played back from its file at another frame rate and pool size, the
    // recording's tape driving it.
    RaceRunResult play_back(const RaceRunResult& recorded, double fps = 144, std::size_t workers = 8) {
        RaceRunSettings playback = race_of(fps, workers);
        playback.tape = {};
        playback.replay_mode = 2;
        playback.recording = &recorded.recording;
        return run_race(playback);
    }
};

TEST_F(FolderRace, TheCarDrivesTheStageTheSameAtEveryFrameRateAndPoolSizeWithOrWithoutTheMarks) {
    const RaceRunResult first = run_race(race_of(60, 1));
    ASSERT_GE(first.second_hashes.size(), 4u);
    EXPECT_NE(first.end_place, first.start_place) << "the car settles on the course";
    EXPECT_FALSE(first.end_wheels_off) << "the car stands on its wheels";
    EXPECT_FALSE(first.end_crashed) << "no body point lies in the road";
    for (const auto& [fps, workers] : {std::pair{30.0, 1}, std::pair{144.0, 8}}) {
        const RaceRunResult other = run_race(race_of(fps, static_cast<std::size_t>(workers)));
        EXPECT_EQ(other.second_hashes, first.second_hashes) << fps << " fps, " << workers << " workers";
    }
    // The views' sharing, shapes and effects never change the race: with the marks settings
    // taken back after the level load, every view skips them, and the seconds are the same.
    RaceRunSettings unmarked = race_of(144, 1);
    unmarked.prepare = [](Owners& owners) {
        ready_race(owners);
        owners.session->marks.handover.write()->handed = 0;
    };
    EXPECT_EQ(run_race(unmarked).second_hashes, first.second_hashes) << "without the marks";
}

// Every frame of the race drawn by the software renderer is the same, pixel for pixel, whether
// one worker draws its bands or several share them.
TEST_F(FolderRace, EveryDrawnFrameIsTheSameOnEveryPoolSize) {
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 3;
    settings.screen_width = 320;
    settings.screen_height = 240;
    const RaceRunResult one = run_race(settings);
    ASSERT_GE(one.frame_hashes.size(), 60u);
    EXPECT_GT(one.lit_pixels, 320u * 240 / 2) << "the frame shows the race";
    EXPECT_GT(std::set<std::uint64_t>(one.frame_hashes.begin(), one.frame_hashes.end()).size(), 10u)
        << "the frames change as the race runs";
    for (const std::size_t workers : {3u, 8u}) {
        settings.pool_workers = workers;
        const RaceRunResult other = run_race(settings);
        EXPECT_EQ(other.frame_hashes, one.frame_hashes) << workers << " workers";
    }
    settings.draw_pool = false;
    EXPECT_EQ(run_race(settings).frame_hashes, one.frame_hashes) << "the views drawn without the draw pool";
}

// How many pixels of a frame lie near each of the two colours (red, green, blue; the frame's
// words hold red in their third byte).
std::array<std::size_t, 2> pixels_near(std::span<const std::uint32_t> pixels,
                                       const std::array<std::array<std::uint8_t, 3>, 2>& colours) {
    constexpr int slack = 40;  // the vertices' light and the fog move a texel a little
    std::array<std::size_t, 2> counts{};
    for (const std::uint32_t p : pixels)
        for (std::size_t k = 0; k < colours.size(); ++k) {
            bool near = true;
            for (std::size_t c = 0; c < 3; ++c)
                near = near && std::abs(static_cast<int>((p >> (16 - 8 * c)) & 0xFF) - int{colours[k][c]}) <= slack;
            counts[k] += near;
        }
    return counts;
}

// With ZELK_FAN_HASH set, every drawn race frame logs the fan hash of its scene, once. With the
// car-shadow setting on, each view lays the car's shadow on the course under it: its fans join
// the scene, and with the course's shadow alpha set the frames only darken where they fall. With
// the options' reflections switch on in both races, the car's shiny body shows its sphere map:
// across the view its faces take both colours of the shine texture, which no other picture of
// the stage holds.
TEST_F(FolderRace, EachRaceFrameHashesItsSceneAndTheCarsShadowAddsItsFans) {
    // The switch is read once, at the process's first drawing, and the fan hash lines count on
    // across the process: the races run in a fresh program of their own.
    zelk::test::in_fresh_program([&] {
        ::setenv("ZELK_FAN_HASH", "1", 1);  // read once, at the process's first drawing
        constexpr std::uint32_t no_gear_choice = 14u << 8, camera_key = 0x20;
        constexpr std::size_t reflections_option = 7;  // the options store's word of the switch
        RaceRunSettings settings = race_of(30, 1);
        settings.seconds = 3;
        settings.screen_width = 320;
        settings.screen_height = 240;
        // The chase view, which draws the player's car from behind (a car not drawn casts no
        // shadow, and from the views at and over the car's front the body hides the shadow under
        // it): the view key struck four times in the first frames steps from the bumper view past
        // the views from the car.
        for (std::uint32_t strike : {20u, 40u, 60u, 80u}) {
            settings.tape.push_back({strike, 0, 0x1FF, no_gear_choice | camera_key, 0, 0});
            settings.tape.push_back({strike + 4, 0, 0x1FF, no_gear_choice, 0, 0});
        }
        // The frames of the race without shadows, and what the race with them changes in each.
        std::vector<std::vector<std::uint32_t>> unshaded;
        std::size_t frame = 0, shaded_frames = 0, lighter = 0, shining_frames = 0, frames_of_both = 0;
        const auto with_shadows = [&](std::uint32_t on) {
            RaceRunSettings s = settings;
            frame = 0;
            s.each_frame = [&, on](std::span<const std::uint32_t> pixels) {
                if (!on) {
                    unshaded.emplace_back(pixels.begin(), pixels.end());
                    const auto shine = pixels_near(pixels, demo().shine_colours);
                    shining_frames += shine[0] + shine[1] > 0;
                    frames_of_both += shine[0] > 0 && shine[1] > 0;
                    return;
                }
                if (frame >= unshaded.size()) return;
                const std::vector<std::uint32_t>& off = unshaded[frame++];
                bool darker = false;
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    for (int shift : {0, 8, 16}) {
                        const std::uint32_t lit = (pixels[i] >> shift) & 0xFF, unlit = (off[i] >> shift) & 0xFF;
                        // A single step up is rounding (seen at a few pixels of the sky, far
                        // from the car), not light a shadow adds, which would lift far more.
                        lighter += lit > unlit + 1;
                        darker = darker || lit < unlit;
                    }
                shaded_frames += darker;
            };
            s.prepare = [on](Owners& owners) {
                // The options' reflections switch on, as the graphics page leaves it.
                (*owners.screens->options_store.write())[reflections_option] = 1;
                take_front_end_settings(owners);
                ready_race(owners);
                race::owner_shared::settings::write(*owners.session)->set_u32(race::settings_cell::car_shadow, on);
                // The demo course's prefs leave the shadow's alpha at 0, which lays its fans unseen.
                session::write(owners.session->scene_vars)->set_u32(race::prefs::shadow_alpha, 200);
            };
            return run_race(s);
        };
        const auto commands = [](const std::vector<std::string>& lines) {
            std::uint64_t total = 0;
            for (const std::string& line : lines) {
                unsigned number = 0, draws = 0;
                EXPECT_EQ(std::sscanf(line.c_str(), "fan hash %u: %u commands,", &number, &draws), 2) << line;
                total += draws;
            }
            return total;
        };
        // The fan hash lines go to the program's log.
        ASSERT_TRUE(logfile::open_program_log((dir.path() / "zelk.log").string()));
        const std::string log = *logfile::program_log_path();
        const auto fan_hash_lines = [&log] {
            std::vector<std::string> lines;
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);)
                if (line.starts_with("fan hash ")) lines.push_back(line);
            return lines;
        };
        const RaceRunResult off = with_shadows(0);
        const std::vector<std::string> off_lines = fan_hash_lines();
        const RaceRunResult on = with_shadows(1);
        std::vector<std::string> on_lines = fan_hash_lines();
        on_lines.erase(on_lines.begin(), on_lines.begin() + static_cast<std::ptrdiff_t>(std::min(off_lines.size(), on_lines.size())));
        ASSERT_GE(off.frame_hashes.size(), 60u);
        // A line a scene drawn: one each race frame, and in the views from the car one more for
        // the mirror's scene; the two races pass through the same views.
        EXPECT_GE(off_lines.size(), off.frame_hashes.size()) << "a line each race frame";
        EXPECT_EQ(on_lines.size(), off_lines.size()) << "the same scenes drawn with shadows";
        EXPECT_EQ(on.frame_hashes.size(), off.frame_hashes.size());
        EXPECT_GT(commands(on_lines), commands(off_lines)) << "the shadows' fans";

        EXPECT_GE(shaded_frames, 1u) << "the shadow darkens the road under the car";
        EXPECT_EQ(lighter, 0u) << "a shadow only darkens";
        EXPECT_GE(shining_frames, 1u) << "the car's body shines";
        EXPECT_GE(frames_of_both, 1u) << "a view shows more than one texel of the shine texture";
    });
}

// The scene of a race frame depends only on the game time it shows: at 30, 60 and 144 frames a
// second, the frames drawn at the same game time log the same fan hash (30 fps frame k shows
// the time of 60 fps frame 2k + 1 and, every fifth frame, of 144 fps frame 24m - 1).
TEST_F(FolderRace, TheRaceFramesAtOneGameTimeHashTheSameSceneAtEveryFrameRate) {
    // The switch is read once, at the process's first drawing, and the fan hash lines count on
    // across the process: the races run in a fresh program of their own.
    zelk::test::in_fresh_program([&] {
        ::setenv("ZELK_FAN_HASH", "1", 1);  // read once, at the process's first drawing
        ASSERT_TRUE(logfile::open_program_log((dir.path() / "zelk.log").string()));
        const std::string log = *logfile::program_log_path();
        std::size_t read = 0;  // the lines of the races before
        // Each new fan hash line of the log from its commands on (the counter runs on across races).
        const auto race_lines = [&](double fps) {
            RaceRunSettings settings = race_of(fps, 1);
            settings.seconds = 2;
            settings.screen_width = 160;
            settings.screen_height = 120;
            run_race(settings);
            std::vector<std::string> lines;
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);)
                if (line.starts_with("fan hash ")) lines.push_back(line.substr(line.find(": ") + 2));
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(read, lines.size())));
            read += lines.size();
            return lines;
        };
        const std::vector<std::string> at_30 = race_lines(30), at_60 = race_lines(60), at_144 = race_lines(144);
        ASSERT_GE(at_30.size(), 40u);
        ASSERT_GE(at_60.size(), 2 * at_30.size() - 1);
        std::size_t compared_144 = 0;
        for (std::size_t k = 0; k + 1 < at_30.size(); ++k) {
            EXPECT_EQ(at_30[k], at_60[2 * k + 1]) << "30 fps frame " << k;
            if ((k + 1) % 5 == 0 && 24 * (k + 1) / 5 <= at_144.size()) {
                EXPECT_EQ(at_30[k], at_144[24 * (k + 1) / 5 - 1]) << "30 fps frame " << k << " at 144 fps";
                ++compared_144;
            }
        }
        EXPECT_GE(compared_144, 8u);
        EXPECT_GT(std::set<std::string>(at_30.begin(), at_30.end()).size(), 10u) << "the scenes change as the race runs";
    });
}

// Seen from a chase view, the player's car is drawn as a piece of its own beside the view's
// lists when they are shared with the pool, and joined at its place in the depth list, while a
// car job on the draw pool draws it too from copies of its own: every frame is the one the
// lists drawn in one pass on the view's thread make.
TEST_F(FolderRace, TheCarDrawnAsideKeepsTheFramesOfTheCarDrawnInItsPlace) {
    constexpr std::uint32_t no_gear_choice = 14u << 8, camera_key = 0x20;
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 6;
    settings.screen_width = 320;
    settings.screen_height = 240;
    for (std::uint32_t strike : {150u, 250u, 350u, 450u}) {
        settings.tape.push_back({strike, 0, 0x1FF, no_gear_choice | camera_key, 0, 0});
        settings.tape.push_back({strike + 4, 0, 0x1FF, no_gear_choice, 0, 0});
    }
    const RaceRunResult aside = run_race(settings);
    ASSERT_GE(aside.frame_hashes.size(), 120u);
    if (race::draw_pool() != nullptr) {
        EXPECT_GT(aside.car_jobs_drawn, 30u) << "the chase view's frames had car jobs";
    }
    settings.car_part = false;
    const RaceRunResult in_place = run_race(settings);
    EXPECT_EQ(in_place.car_jobs_drawn, 0u);
    EXPECT_EQ(aside.frame_hashes, in_place.frame_hashes);
}

// A race draws its views on the draw pool: the draw thread count less one threads, named
// "draw 1" on, as the process's own task list shows them; a scope's jobs all run, on those
// threads or, once its own share is done, on the calling thread.
TEST_F(FolderRace, TheDrawPoolsThreadsAreNamedByTheirNumbers) {
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 1;
    settings.screen_width = 320;
    settings.screen_height = 240;
    (void)run_race(settings);
    const std::uint32_t count = race::draw_thread_count();
    race::DrawPool* pool = race::draw_pool();
    if (count < 2) {
        EXPECT_EQ(pool, nullptr);
        return;
    }
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->threads(), count - 1);
    std::multiset<std::string> tasks;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("draw ")) tasks.insert(name);
    }
    std::multiset<std::string> names;
    for (std::uint32_t n = 1; n < count; ++n) names.insert("draw " + std::to_string(n));
    EXPECT_EQ(tasks, names);
    char own[32] = {};
    pthread_getname_np(pthread_self(), own, sizeof own);
    std::mutex seen_lock;
    std::vector<std::string> seen;
    std::vector<std::function<void()>> jobs(8, [&] {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        const std::lock_guard hold(seen_lock);
        seen.emplace_back(name);
    });
    pool->scope(std::move(jobs), [] {});
    ASSERT_EQ(seen.size(), 8u);
    for (const std::string& name : seen) EXPECT_TRUE(names.contains(name) || name == own) << name;
}

// The race frame measures its frame rate once in sixteen frames, and the developer window's
// Profiler reads what it measured.
TEST_F(FolderRace, TheRaceFramesMeasuredRateReachesTheDeveloperWindow) {
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 2;
    settings.screen_width = 320;
    settings.screen_height = 240;
    debug::race_frame_rate().store(0.0f);
    (void)run_race(settings);
    EXPECT_GT(debug::race_frame_rate().load(), 0.0f);
}

// Past the start the tape changes gear and drives on for longer than a clutch worn by every step
// in gear would last: the car keeps its parts, so it still races at the end, and the longer race
// is as the same at every frame rate and pool size.
TEST_F(FolderRace, TheCarDrivesOnPastTheStartWithoutBreakingDown) {
    RaceRunSettings settings = race_of(60, 1);
    settings.seconds = 22;
    const RaceRunResult first = run_race(settings);
    EXPECT_FALSE(first.end_broken_down) << "an ordinary drive wears no part out";
    EXPECT_EQ(first.end_run_state, (std::array<std::int32_t, 2>{2, 0})) << "the car still races";
    EXPECT_GE(first.second_hashes.size(), 20u);
    for (const auto& [fps, workers] : {std::pair{30.0, 8}, std::pair{144.0, 8}}) {
        RaceRunSettings other = race_of(fps, static_cast<std::size_t>(workers));
        other.seconds = settings.seconds;
        EXPECT_EQ(run_race(other).second_hashes, first.second_hashes) << fps << " fps, " << workers << " workers";
    }
}

// The car's motion through the race, read from its block once a turn: standing settled in
// neutral through the countdown (until its clock's step 800) it does not creep away; driven from the start its wheels turn
// with the road under it (no wheel spin at a steady pace), and the tape takes it round the loop
// on the road, touching nothing.
TEST_F(FolderRace, TheCarStandsBeforeTheStartThenGripsAndStaysOnTheRoad) {
    RaceRunSettings settings = race_of(60, 1);
    settings.seconds = 20;
    Owners* raced = nullptr;
    settings.prepare = [&raced](Owners& owners) {
        raced = &owners;
        ready_race(owners);
    };
    float standing_speed = 0, most_slip = 0, least_radius = 1e9f, most_radius = 0;
    std::uint32_t driven_turns = 0, hits = 0;
    settings.each_turn = [&](std::uint32_t) {
        namespace pc = physics::car;
        const auto car = race::blocks_store::car_blocks_ref(*raced->session);
        const std::int32_t step = car->i32(pc::start_clock);
        if (step >= 300 && step < 800) standing_speed = std::max(standing_speed, car->f32(pc::abs_speed));
        if (step < 1100) return;
        ++driven_turns;
        most_slip = std::max(most_slip, std::fabs(car->f32(pc::front_wheel_speed) - car->f32(pc::forward_speed)));
        const double x = car->i32(drive::car::position) / 65536.0, z = car->i32(drive::car::position + 8) / 65536.0;
        const auto radius = static_cast<float>(std::hypot(x, z));
        least_radius = std::min(least_radius, radius);
        most_radius = std::max(most_radius, radius);
        if (car->u8(pc::hit_this_step) != 0) ++hits;
    };
    const RaceRunResult run = run_race(settings);
    EXPECT_LT(standing_speed, 0.01f) << "settled in neutral, the car stays where it stands";
    ASSERT_GT(driven_turns, 300u);
    EXPECT_LT(most_slip, 0.5f) << "the driven wheels roll with the road";
    // The road runs from 56 m (a corner of its inner edge) to 62.8 m (its outer edge's middle)
    // from the loop's centre; the car's middle keeps more than its half width from both.
    EXPECT_GT(least_radius, 57.5f);
    EXPECT_LT(most_radius, 61.5f);
    EXPECT_EQ(hits, 0u);
    EXPECT_FALSE(run.end_crashed);
}

// What the car steps read of the race's records, seen in car 0's block once a turn of a short
// drive: the road's corners light the car with their level through the course's first colour
// ramp; the stage's trackside camera looks at the car from its own place once the player's view
// is a trackside one; and the tyres wear by the ground the road is laid with.
struct CarStepsSeen {
    std::uint32_t light_level = 0, light_colour = 0, lit_colour = 0;
    bool watched_from_camera = false;
    float tyre_wear = 0.0f;
};

CarStepsSeen drive_seen(RaceRunSettings settings, bool trackside) {
    namespace cc = physics::camera_car;
    Owners* raced = nullptr;
    CarStepsSeen seen;
    const TracksideCamera camera = demo_trackside_camera();
    settings.seconds = 4;
    settings.prepare = [&](Owners& owners) {
        raced = &owners;
        ready_race(owners);
        seen.lit_colour = owners.scene->colour_ramps[200];
    };
    settings.each_turn = [&](std::uint32_t) {
        auto cars = session::car_blocks_mut(*raced->session);
        physics::CarImage car(cars->data());
        seen.light_level = car.u32(physics::car::light_level);
        seen.light_colour = car.u32(physics::car::light_colour);
        seen.tyre_wear = car.f32(physics::gauge::at(physics::gauge::tyre1));
        if (car.i32(cc::camera_position) == camera.x && car.i32(cc::camera_position + 8) == camera.z)
            seen.watched_from_camera = true;
        if (trackside) car.set_u32(cc::camera_view, 7);  // a trackside view of the first camera set
    };
    run_race(settings);
    return seen;
}

TEST_F(FolderRace, TheCarIsLitByTheRoadWatchedFromTheTracksideAndWornByTheGround) {
    const CarStepsSeen gravel = drive_seen(race_of(60, 1), false);  // the demo road's own ground
    EXPECT_EQ(gravel.light_level, 200u) << "the road's corners are lit at 200";
    EXPECT_EQ(gravel.light_colour, gravel.lit_colour);
    EXPECT_FALSE(gravel.watched_from_camera) << "the chase view stays behind the car";
    EXPECT_GT(gravel.tyre_wear, 0.0f);
    EXPECT_TRUE(drive_seen(race_of(60, 1), true).watched_from_camera) << "the trackside camera is accepted";

    lay_road_ground(dir.path(), tarmac_ground_kind);
    const CarStepsSeen tarmac = drive_seen(race_of(60, 1), false);
    EXPECT_GT(tarmac.tyre_wear, 0.0f);
    EXPECT_NE(gravel.tyre_wear, tarmac.tyre_wear);
}

// A solid object beside the road at the second split, its box reaching over the road: the car
// driving past touches it, and the touch takes its material's contact class (5, a solid object
// with a shape); its hits at speed wear the car's parts, each in its own step, and the car goes
// on without breaking down. Of a material without a class the car touches nothing as it passes. No game data gives the car's footprint in the physics record, so the race
// is given the demo car's: 2 m ahead and behind, 1 m to either side.
TEST_F(FolderRace, TheCarTouchesTheObjectBesideTheRoadByItsMaterialsClass) {
    const RoadsideObject object = demo_roadside_object();
    for (const std::uint8_t material_class : {std::uint8_t{5}, std::uint8_t{0}}) {
        SCOPED_TRACE(int{material_class});
        for (const FolderFile& f : roadside_object_files(demo(), object, material_class)) dir.write(f.path, f.bytes);
        Owners* raced = nullptr;
        RaceRunSettings settings = watched_race(raced, 40);
        settings.may_end = true;
        settings.prepare = [&raced](Owners& owners) {
            ready_race(owners);
            raced = &owners;
            namespace pr = physics::record;
            auto record = session::physics_record_mut(*owners.session);
            record.image().set_i32(pr::front_reach, 2 * 65536);
            record.image().set_i32(pr::rear_reach, 2 * 65536);
            record.image().set_i32(pr::half_width, 65536);
        };
        std::uint32_t touches = 0;
        std::set<std::uint32_t> classes;
        float hardest = 0.0f, electrics = 0.0f;
        bool came_by = false;
        settings.each_turn = [&](std::uint32_t) {
            const auto car = race::blocks_store::car_blocks_ref(*raced->session);
            const double x = car->i32(drive::car::position) / 65536.0, z = car->i32(drive::car::position + 8) / 65536.0;
            if (x < -50.0 && std::fabs(z) < 10.0) came_by = true;
            electrics = car->f32(physics::gauge::at(physics::gauge::elect));
            if (car->u8(physics::car::hit_this_step) == 0) return;
            ++touches;
            hardest = std::max(hardest, car->f32(physics::car::strongest_impulse));
            classes.insert(raced->session->crash_record.read()->u32(sections::crash_record::face_class));
        };
        const RaceRunResult run = run_race(settings);
        EXPECT_TRUE(came_by) << "the car reached the object";
        if (material_class == 0) {
            EXPECT_EQ(touches, 0u);
            continue;
        }
        EXPECT_GT(touches, 0u);
        EXPECT_EQ(classes, std::set<std::uint32_t>{material_class});
        // A hit's impulse is the car's speed: the tape takes the car round the loop at 6 m/s. The
        // hits wear the parts, the electrics among them.
        EXPECT_GT(hardest, 6.0f);
        EXPECT_GT(electrics, 1.0f);
        EXPECT_LT(electrics, 50.0f);
        EXPECT_FALSE(run.end_broken_down) << "a hit wears the car in its own step, not in every step after";
    }
}

// The stage from its start line to its finish, read from the car's block once a turn: the level
// load lists the line's checkpoint faces after its start face, the car crosses them one at a time
// in the stage's order, seconds apart (a split taken is not the finish), and finishes only on the
// finish line, the one before the stop board that closes the list; then the race ends by itself.
// The race set-up ranks each split taken after the start line against the field of ninety: the
// stage has no best time in the start entries, so the reference run is the field's leader (two
// minutes), setting off at the start line and reaching each split at its share of the distance
// from there to the finish along the best line. The car's place at a split
// lies between the estimates of its rivals ahead and behind, whose names the head-up display's
// split names give; the car, much faster than two minutes, leads the field at the finish.
TEST_F(FolderRace, TheCarCrossesTheSplitsInOrderAndFinishesOnlyAtTheFinishLine) {
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 80;
    settings.may_end = true;
    Owners* raced = nullptr;
    physics::SplitRanking* ranking = nullptr;  // while the race lives
    std::int32_t mode = -1;
    std::uint32_t split_count = 0;
    std::array<std::uint32_t, 64> reference{};
    settings.race_made = [&](drive::OwnedRace& race) {
        ranking = race.context.split_ranking;
        ASSERT_NE(ranking, nullptr);
        mode = ranking->ranking_mode;
        split_count = ranking->split_count;
        reference = ranking->reference_split_times;
    };
    // The text a driver's name value stands for, cut or filled to the split names' eight letters.
    const auto name_text = [&](std::int32_t value) {
        const auto text = rank_split_time::split_name(string_table::TextContext{raced->language->strings},
                                                      *raced->language, {true, std::uint64_t{static_cast<std::uint32_t>(value)} << 32 | 1});
        EXPECT_TRUE(text.ok());
        std::string name = text.ok() ? text.value() : "";
        name.resize(8, ' ');
        return name;
    };
    std::vector<std::int32_t> split_list;
    settings.prepare = [&](Owners& owners) {
        raced = &owners;
        ready_race(owners);
        namespace sr = sections::split_record;
        const auto record = owners.session->split_record.read();
        for (std::int32_t k = 0; k <= record->i32(sr::split_count); ++k)
            split_list.push_back(record->i32(sr::split_list + 4 * static_cast<std::size_t>(k)));
    };
    struct Taken {
        std::uint32_t splits;
        std::uint32_t checkpoint;
        std::int32_t race_time;
        bool finished;
        std::array<std::int32_t, physics::gaps::count> gaps;
        std::array<std::uint32_t, physics::field_size> estimates;
        std::string name_ahead, name_behind;
        std::string text_ahead, text_behind;  // the lexicon's texts of the rivals' names
    };
    std::vector<Taken> taken;
    std::uint32_t counted = 0;
    bool finished_early = false;
    settings.each_turn = [&](std::uint32_t) {
        namespace pc = physics::car;
        const auto car = race::blocks_store::car_blocks_ref(*raced->session);
        const bool finished = car->i32(pc::finish_count) != 0;
        if (finished && car->u32(pc::splits_passed) + 1 != split_list.size()) finished_early = true;
        if (car->u32(pc::splits_counted) == counted) return;
        counted = car->u32(pc::splits_counted);
        std::array<std::int32_t, physics::gaps::count> gaps{};
        for (std::size_t k = 0; k < gaps.size(); ++k) gaps[k] = car->i32(physics::car::split_field_word + 4 * k);
        namespace g = physics::gaps;
        taken.push_back({counted, car->u32(pc::checkpoint), car->i32(pc::race_time), finished, gaps,
                         ranking->field_split_times, ranking->name_ahead, ranking->name_behind,
                         gaps[g::name_ahead] > 0 ? name_text(gaps[g::name_ahead]) : "",
                         gaps[g::name_behind] > 0 ? name_text(gaps[g::name_behind]) : ""});
    };
    const RaceRunResult run = run_race(settings);
    // Past the start line the line's close points, and its points between the road points, come
    // before its road points' marks.
    const auto at = [](std::size_t k) { return static_cast<std::int32_t>(demo_loop_line_point(k)); };
    ASSERT_EQ(split_list, (std::vector<std::int32_t>{4, at(6), at(8), at(10), at(12), at(14)}))
        << "the start line, three splits, the finish and the stop board";
    EXPECT_TRUE(run.ended) << "the car finished the stage";
    EXPECT_FALSE(finished_early);
    ASSERT_EQ(taken.size(), split_list.size() - 1) << "every line up to the finish, each taken once";
    EXPECT_EQ(mode, 1) << "a single rally ranks against the field";
    EXPECT_EQ(split_count, split_list.size() - 1);
    const std::uint32_t finish_time = reference[taken.size() - 1];
    // The field's leader takes the loop's fastest class time, 12.00 s (its built-in stage record).
    constexpr double leader_time = 1200.0;
    EXPECT_EQ(finish_time, 1200u) << "the field's leader's stage time";
    for (std::size_t k = 0; k < taken.size(); ++k) {
        SCOPED_TRACE(k);
        const Taken& t = taken[k];
        EXPECT_EQ(t.splits, k + 1);
        EXPECT_EQ(t.checkpoint, static_cast<std::uint32_t>(split_list[k])) << "crossed in the stage's order";
        EXPECT_EQ(t.finished, k + 1 == taken.size()) << "only the finish line finishes the car";
        if (k > 0) {
            EXPECT_GT(t.race_time - taken[k - 1].race_time, 300) << "seconds of road between";
            EXPECT_GT(reference[k], reference[k - 1]) << "the line runs on to the finish";
        }
        EXPECT_NEAR(t.estimates[0], leader_time * reference[k] / finish_time, 12.0) << "the leader's estimate by the share";
        namespace g = physics::gaps;
        const auto& gaps = t.gaps;
        if (k == 0) {
            // Setting off over the start line ranks nothing: no place, no rival either side for
            // the head-up display's split boxes until the first split point.
            EXPECT_EQ(reference[0], 0u) << "the reference run sets off at the start line too";
            for (std::size_t w : {g::place, g::logo_ahead, g::logo_behind}) EXPECT_EQ(gaps[w], -1) << w;
            continue;
        }
        const std::int32_t place = gaps[g::place];
        ASSERT_GE(place, 1);
        ASSERT_LE(place, 90);
        // The race time the ranking took, from the rival behind, or else from the rival ahead.
        const std::int32_t ranked_at =
            place < 90 ? static_cast<std::int32_t>(t.estimates[place - 1]) - gaps[g::time_behind] / 10
                       : static_cast<std::int32_t>(t.estimates[place - 2]) + gaps[g::time_ahead] / 10;
        EXPECT_LE(ranked_at, t.race_time);
        EXPECT_GE(ranked_at, t.race_time - 4) << "ranked in the turn's steps";
        if (place > 1) {
            EXPECT_EQ(gaps[g::time_ahead], (ranked_at - static_cast<std::int32_t>(t.estimates[place - 2])) * 10);
            EXPECT_GT(gaps[g::time_ahead], 0) << "the rival ahead is ahead";
            EXPECT_EQ(gaps[g::name_ahead], 1445 + place - 2);
            EXPECT_EQ(t.name_ahead, t.text_ahead) << "the split name ahead";
        } else {
            EXPECT_EQ(gaps[g::time_ahead], -1);
            EXPECT_EQ(t.name_ahead, std::string(8, ' '));
        }
        if (place < 90) {
            EXPECT_GE(gaps[g::time_behind], 0) << "the rival behind is not ahead";
            EXPECT_EQ(gaps[g::logo_behind], (place - 1) % 23);
            EXPECT_EQ(gaps[g::name_behind], 1445 + place - 1);
            EXPECT_EQ(t.name_behind, t.text_behind) << "the split name behind";
        }
    }
    // At the finish the car stands behind every driver of the field whose stage time is shorter.
    const Taken& last = taken.back();
    const auto faster = std::count_if(last.estimates.begin(), last.estimates.end(),
                                      [&](std::uint32_t e) { return static_cast<std::int32_t>(e) < last.race_time; });
    EXPECT_EQ(last.gaps[physics::gaps::place], std::min<std::int32_t>(static_cast<std::int32_t>(faster) + 1, 90))
        << "the finish place against the field's stage times, the car's time " << last.race_time;
    EXPECT_LT(taken.front().race_time, 300) << "the start line lies just ahead of the grid";
}

// The field's ranking writes only the car's split words: its place at each split, which it notes
// among its split times, and the gaps. A race that ranks nothing drives the same stage in every
// other word of the car's block, turn by turn.
TEST_F(FolderRace, RankingTheSplitsChangesOnlyTheCarsSplitWords) {
    std::array<std::vector<std::vector<std::uint8_t>>, 2> blocks;
    for (std::size_t run = 0; run < blocks.size(); ++run) {
        Owners* raced = nullptr;
        // Long enough to pass the first split point after the start line.
        RaceRunSettings settings = watched_race(raced, 24);
        if (run == 1)
            settings.race_made = [](drive::OwnedRace& race) {
                ASSERT_EQ(race.split_ranking.ranking_mode, 1);
                race.split_ranking.ranking_mode = 0;
            };
        settings.each_turn = [&, run](std::uint32_t) {
            const auto cars = race::blocks_store::car_blocks_ref(*raced->session);
            blocks[run].emplace_back(cars->data(), cars->data() + blocks::car_size);
        };
        run_race(settings);
    }
    ASSERT_EQ(blocks[0].size(), blocks[1].size());
    const auto split_word = [](std::size_t at) {
        return (at >= physics::car::split_entries && at < physics::car::split_entries + 16 * 4) ||
               (at >= physics::car::split_field_word && at < physics::car::split_field_word + 4 * physics::gaps::count);
    };
    std::size_t turns_apart = 0;
    for (std::size_t turn = 0; turn < blocks[0].size(); ++turn) {
        bool apart = false;
        for (std::size_t at = 0; at < blocks::car_size; at += 4) {
            if (std::memcmp(&blocks[0][turn][at], &blocks[1][turn][at], 4) == 0) continue;
            apart = true;
            EXPECT_TRUE(split_word(at)) << "turn " << turn << ", byte " << at;
        }
        turns_apart += apart;
    }
    EXPECT_GT(turns_apart, 0u) << "a split is ranked within the race";
}

// With the league switch on, the settings copy takes the ten league records from the start
// entries and the race set-up ranks each split after the start line against them: five records
// faster than the car at every split and five slower place it sixth, between the fastest of the
// slower (behind) and the slowest of the faster (ahead), whose names stand in the logo words. The time compared goes to
// the league's compared-time word and to car 0's result record.
TEST_F(FolderRace, ALeagueRaceRanksEachSplitAgainstTheLeaguesRecords) {
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 40;
    Owners* raced = nullptr;
    physics::SplitRanking* ranking = nullptr;  // while the race lives
    std::int32_t mode = -1;
    settings.race_made = [&](drive::OwnedRace& race) {
        ranking = race.context.split_ranking;
        mode = ranking->ranking_mode;
    };
    constexpr std::int32_t slow = 20000, first_name = 1460;
    settings.prepare = [&](Owners& owners) {
        raced = &owners;
        saves::TypedTable& starts = owners.saves->best_times_store->table(0);
        memory::MemoryListState list;
        ASSERT_TRUE(starts.create_at_size(list, race::start_entry_count * race::start_entry_size).ok());
        ASSERT_TRUE(starts.with_records([](saves::TableRecords& entries) {
                              for (std::int32_t c = 0; c < 10; ++c) {
                                  auto put = [&](std::size_t at, std::int32_t value) {
                                      std::memcpy(entries.record(static_cast<std::size_t>(c)).data() + at, &value, 4);
                                  };
                                  put(8, first_name + c);
                                  for (std::size_t k = 0; k < 16; ++k) put(16 + 4 * k, c < 5 ? 1 + c : slow + c);
                              }
                          }).ok());
        owners.session->race.state.write()->set_u32(race::state_cell::league, 1);
        take_front_end_settings(owners);
        ready_race(owners);
    };
    struct Taken {
        std::uint32_t split;
        std::int32_t race_time;
        std::array<std::int32_t, physics::gaps::count> gaps;
        std::uint32_t compared, result_time;
    };
    std::vector<Taken> taken;
    std::uint32_t counted = 0;
    settings.each_turn = [&](std::uint32_t) {
        namespace pc = physics::car;
        const auto car = race::blocks_store::car_blocks_ref(*raced->session);
        if (car->u32(pc::splits_counted) == counted) return;
        counted = car->u32(pc::splits_counted);
        std::array<std::int32_t, physics::gaps::count> gaps{};
        for (std::size_t k = 0; k < gaps.size(); ++k) gaps[k] = car->i32(physics::car::split_field_word + 4 * k);
        taken.push_back({counted - 1, car->i32(pc::race_time), gaps, ranking->league_tail[177 - 160],
                         ranking->result_split_times[0][counted - 1]});
    };
    run_race(settings);
    EXPECT_EQ(mode, 3);
    ASSERT_GE(taken.size(), 2u) << "the start line and a split";
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.split);
        namespace g = physics::gaps;
        if (t.split == 0) {
            // The start line is counted, not ranked: nothing compared, no place yet.
            EXPECT_EQ(t.gaps[g::place], -1);
            EXPECT_EQ(t.result_time, 0u);
            continue;
        }
        const auto compared = static_cast<std::int32_t>(t.compared);
        EXPECT_LE(compared, t.race_time);
        EXPECT_GE(compared, t.race_time - 4) << "ranked in the turn's steps";
        EXPECT_EQ(t.result_time, t.compared);
        EXPECT_EQ(t.gaps[g::place], 6);
        EXPECT_EQ(t.gaps[g::time_ahead], -(compared - 5) * 10) << "the slowest of the faster records";
        EXPECT_EQ(t.gaps[g::time_behind], (compared - slow - 5) * 10) << "the fastest of the slower";
        EXPECT_EQ(t.gaps[g::logo_ahead], first_name + 4);
        EXPECT_EQ(t.gaps[g::logo_behind], first_name + 5);
    }
}

struct PartsSeenFalling {
    std::uint32_t parts_at_start = 0, parts_left = 0, first_slot_part = 0, second_slot_part = 0;
};

// A fall limit set in the blocks store for a part is reached by the car's own wear in a real
// race: the part (the falling order's second, part 13) leaves the car and flies from the first
// race slot, which names it for car 0; the parts under the store's first limits stay on.
TEST_F(FolderRace, APartWhoseWearReachesItsFallLimitLeavesTheCarForARaceSlot) {
    namespace pf = physics::part_fields;
    PartsSeenFalling seen;
    RaceRunSettings settings = race_of(30, 1);
    settings.seconds = 2;
    Owners* raced = nullptr;
    settings.prepare = [&raced](Owners& owners) {
        ready_race(owners);
        raced = &owners;
    };
    const physics::RaceSlots* slots = nullptr;
    settings.race_made = [&](drive::OwnedRace& race) {
        namespace bs = race::blocks_store;
        bs::borrow_blocks_store_mut(*raced->session)->set_u32(bs::word_at(bs::part_fall_limits_word + 1), 0);
        slots = &race.race.race_slots;
        seen.parts_at_start = race::blocks_store::car_blocks_ref(*raced->session)->u32(pf::parts_left);
    };
    settings.each_turn = [&](std::uint32_t) {
        seen.parts_left = race::blocks_store::car_blocks_ref(*raced->session)->u32(pf::parts_left);
        seen.first_slot_part = slots->slots[0].u32(physics::race_slot::part);
        seen.second_slot_part = slots->slots[1].u32(physics::race_slot::part);
    };
    run_race(settings);
    ASSERT_NE(seen.parts_at_start & (1u << 13), 0u) << "the car starts with part 13";
    EXPECT_EQ(seen.parts_left, seen.parts_at_start & ~(1u << 13));
    EXPECT_EQ(seen.first_slot_part, 13u + 80u);
    EXPECT_EQ(seen.second_slot_part, 0u) << "one part fell";
}

// The race recorded into its replay file and played back from that file: every block's starting
// state checks the same, and the replay check log's lines of the play-back are the recording's.
TEST_F(FolderRace, APlayBackOfTheStageChecksEverySecondTheSame) {
    const RaceRunResult recorded = run_race(race_of(60, 1));
    ASSERT_GE(recorded.second_hashes.size(), 13u) << "one block a whole second";
    ASSERT_GE(recorded.check_lines.size(), 2u) << "the lines of steps 1 and 1,000";
    EXPECT_TRUE(recorded.check_lines.front().starts_with("clock 1: car 0 ")) << recorded.check_lines.front();
    for (const auto& [fps, workers] :
         {std::pair{30.0, 1}, std::pair{60.0, 8}, std::pair{144.0, 1}, std::pair{144.0, 8}}) {
        SCOPED_TRACE(testing::Message() << fps << " fps, " << workers << " workers");
        const RaceRunResult played = play_back(recorded, fps, static_cast<std::size_t>(workers));
        EXPECT_GE(played.compared, 10u);
        EXPECT_EQ(played.same, played.compared);
        EXPECT_EQ(played.check_lines, recorded.check_lines);
    }
}

// Two races in one run over the same owners, as a player's stage after stage: the loop on its
// long racing line for half a minute, then a course whose line has sixteen points. The second
// race loads its own line and races its whole time on it, nothing of the first's line or places
// read past its own.
TEST_F(FolderRace, ARaceOnAShortLineAfterOneOnALongLineRacesOnItsOwnLine) {
    Owners owners = owners::construct_owners();
    std::vector<std::uint32_t> line_points;
    for (const bool short_line : {false, true}) {
        SCOPED_TRACE(short_line ? "the short line" : "the long line");
        if (short_line) dir.write(packed_course_path(demo().track), pack_words(short_line_sprint_course()));
        RaceRunSettings settings = race_of(60, 1);
        settings.owners = &owners;
        settings.seconds = short_line ? 14 : 30;
        settings.prepare = [&line_points](Owners& raced) {
            ready_race(raced);
            line_points.push_back(race::owner_shared::numsorted(*raced.session));
        };
        owners.system->window_record.closed = 0;  // the last race's end closed it
        const RaceRunResult run = run_race(settings);
        EXPECT_FALSE(run.ended) << "raced its whole time";
        EXPECT_GE(run.second_hashes.size(), settings.seconds - 1);
    }
    EXPECT_EQ(line_points, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(demo_loop_line_point(15) + 1), 16}));
}

// The camera key, struck four times in the countdown, takes the player's view round the views in
// the car to the nearest chase view. A play-back does not act on the key (its cameras are the
// replay's), so what the recording keeps of each second holds no camera: every second checks the
// same.
TEST_F(FolderRace, APlayBackOfARaceWhoseViewWasChangedChecksEverySecondTheSame) {
    constexpr std::uint32_t no_gear_choice = 14u << 8, camera_key = 0x20;
    RaceRunSettings recording = race_of(60, 1);
    for (std::uint32_t strike : {150u, 250u, 350u, 450u}) {
        recording.tape.push_back({strike, 0, 0x1FF, no_gear_choice | camera_key, 0, 0});
        recording.tape.push_back({strike + 4, 0, 0x1FF, no_gear_choice, 0, 0});
    }
    const RaceRunResult recorded = run_race(recording);
    const RaceRunResult played = play_back(recorded);
    EXPECT_GE(played.compared, 10u);
    EXPECT_EQ(played.same, played.compared);
}

TEST_F(FolderRace, OneChangedInputWordChangesTheStageFromItsOwnSecondOn) {
    RaceRunSettings settings = race_of(60, 1);
    const RaceRunResult first = run_race(settings);
    test::TapeInput eased = settings.tape[3];  // the steering to the left from step 1000
    eased.from_step = 1040;                     // in the race's eleventh second
    eased.a = 0x100;                            // less throttle from here
    settings.tape.push_back(eased);
    const RaceRunResult other = run_race(settings);
    expect_seconds_apart_after(first, other, 10);
    EXPECT_NE(other.end_place, first.end_place) << "the car goes where its input takes it";
}

// Every drawn view runs the effects frame: the ground mask is swapped once, the effects clock
// follows the race loop's clock frame by frame, and rain and snow asked for through the marks
// settings are drawn.
TEST_F(FolderRace, EveryDrawnViewRunsItsEffectsFrame) {
    Owners* raced = nullptr;
    RaceRunSettings settings = watched_race(raced, 2);
    struct Tick {
        std::int32_t this_frame, previous;
        std::uint32_t elapsed;
    };
    std::vector<Tick> ticks;
    settings.each_turn = [&](std::uint32_t) {
        if (!raced) return;
        Session& session = *raced->session;
        {
            auto record = session.car_records.write();
            record->set_i32(marks_settings::rain_drop_count, 40);
            record->set_i32(marks_settings::snowflake_count, 100);
        }
        const marks::FrameState clock = *session.marks.frame.read();
        if (ticks.empty() || ticks.back().this_frame != clock.this_frame)
            ticks.push_back({clock.this_frame, clock.previous, clock.elapsed});
    };
    bool swapped = false, rained = false;
    std::int32_t snow_count = 0;
    settings.tidy = [&](Owners& owners) {
        swapped = owners.session->marks.mask_swap.read()->done == 1;
        rained = owners.session->marks.rain.read()->active == 1;
        snow_count = owners.session->marks.snow_box.read()->count;
        tidy_folder_race(owners);
    };
    run_race(settings);
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(rained);
    EXPECT_EQ(snow_count, 100);
    ASSERT_GE(ticks.size(), 60u) << "a clock reading a drawn frame";
    for (std::size_t k = 2; k < ticks.size(); ++k) {
        EXPECT_EQ(ticks[k].previous, ticks[k - 1].this_frame) << k;
        EXPECT_EQ(ticks[k].elapsed, static_cast<std::uint32_t>(ticks[k].this_frame - ticks[k].previous)) << k;
    }
}

// Each drawn view shares the cars' state before its shapes: the car's marks record names its
// block, the shape step runs once a view, and the running switch is 1 while the race loop runs
// and 0 after it.
TEST_F(FolderRace, EveryDrawnViewSharesTheCarsAndRunsTheShapeStep) {
    Owners* raced = nullptr;
    RaceRunSettings settings = watched_race(raced, 2);
    std::vector<std::uint32_t> frame_counts, cars, running;
    settings.each_turn = [&](std::uint32_t) {
        if (!raced) return;
        Session& session = *raced->session;
        frame_counts.push_back(session.marks.frame.read()->frame_count);
        const auto record = session.car_records.read();
        cars.push_back(record->u32(marks_settings::matrix_car));
        running.push_back(record->u32(marks_settings::running_switch));
    };
    std::uint32_t running_after = 1;
    settings.tidy = [&](Owners& owners) {
        running_after = owners.session->car_records.read()->u32(marks_settings::running_switch);
        tidy_folder_race(owners);
    };
    const RaceRunResult result = run_race(settings);
    ASSERT_GE(frame_counts.size(), 60u);
    EXPECT_GT(frame_counts.back() - frame_counts.front(), 60u) << "the shape step of every drawn view";
    for (std::size_t k = 1; k < frame_counts.size(); ++k) EXPECT_GE(frame_counts[k], frame_counts[k - 1]) << k;
    EXPECT_EQ(cars.back(), race::blocks_store::car_handle(0));
    EXPECT_EQ(running.back(), 1u);
    EXPECT_EQ(running_after, 0u);
    EXPECT_GT(result.turns, 0u);
}

// Each drawn view hands the marks the camera it was drawn from: the camera's matrix a rotation
// (unit rows) and its place a few metres from the car it follows, frame after frame, never the
// zero matrix of a view that no drawing set.
TEST_F(FolderRace, EveryDrawnViewHandsTheMarksTheCameraItWasDrawnFrom) {
    Owners* raced = nullptr;
    RaceRunSettings settings = watched_race(raced, 2);
    std::uint32_t seen = 0;
    settings.each_turn = [&](std::uint32_t) {
        if (!raced) return;
        const auto record = raced->session->car_records.read();
        if (record->u32(marks_settings::matrix_car) == 0) return;  // before the first drawn view
        ++seen;
        for (std::size_t r = 0; r < 3; ++r) {
            double length = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const double v = record->f32(marks_settings::camera_matrix + 4 * (3 * r + c));
                length += v * v;
            }
            ASSERT_NEAR(length, 1.0, 1e-3) << "row " << r << ", turn " << seen;
        }
        const auto car = race::blocks_store::car_blocks_ref(*raced->session);
        double apart = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const double d = (record->i32(marks_settings::camera_position + 4 * c) - car->i32(drive::car::position + 4 * c)) / 65536.0;
            apart += d * d;
        }
        ASSERT_LT(std::sqrt(apart), 20.0) << "turn " << seen;
    };
    run_race(settings);
    EXPECT_GT(seen, 60u);
}

// The effects frame's last passes run in every drawn view: with the lens-flare option on, the
// stage's sun, which the view's scene step puts on the screen, is the view's light: the car sharing
// hands the marks settings its brightness and screen point, and each frame hands the flare's 17
// quads on (none clipped on a one-view screen) along the line from the sun through the view's
// centre. Drawn on a 640 x 480 screen, the frames differ from the same race's frames without the
// flare at the light and at its mirror point, and nowhere far off the line. The first car's
// request keeps a mark slot live, and the bursts launch drift particles round the camera. With the
// windscreen game's cheat and switch on, a windscreen plane facing the camera and a drops amount,
// the shadow pass before the effects plays the game (its ball leaves its start) and lays drops on
// the windscreen.
TEST_F(FolderRace, EveryDrawnViewDrawsTheLensFlareTheMarkSlotsTheBurstsAndTheWindscreenGame) {
    constexpr std::uint32_t width = 640, height = 480;
    constexpr std::size_t kept_every = 20;  // the frames compared with the race without the flare
    // Each turn's light as the marks settings hold it and the sun as the view last placed it.
    struct Light {
        std::int32_t strength;
        float x, y;
        race::frame_draw::SunSpot sun;
        std::array<float, 3> line;  // the flare's direction
        std::array<float, 2> offsets;
    };
    struct Drawn {
        std::vector<std::int32_t> flares;
        std::vector<Light> lights;
        std::vector<std::vector<std::uint32_t>> frames;  // every kept_every-th
        std::uint32_t most_drops = 0, particles = 0, slot_draws = 0;
        std::array<float, 2> ball{}, ball_start{};
    };
    const auto draw = [this](bool flare, std::uint32_t seconds) {
        Drawn drawn;
        Owners* raced = nullptr;
        RaceRunSettings settings = watched_race(raced, seconds);
        settings.screen_width = width;
        settings.screen_height = height;
        settings.prepare = [&raced, flare](Owners& owners) {
            ready_race(owners);
            raced = &owners;
            race::owner_shared::settings::write(*owners.session)->set_u32(race::settings_cell::lens_flare, flare ? 1 : 0);
        };
        const race::frame_draw::SessionViews* views = nullptr;
        settings.race_made = [&views](drive::OwnedRace& owned) {
            owned.context.cheat_bits |= effects::pong_cheat_bit;
            views = owned.frame.scenes.get();
        };
        settings.each_turn = [&](std::uint32_t) {
            if (!raced || !views) return;
            Session& session = *raced->session;
            drawn.flares.push_back(session.marks.car_pass.read()->flare_count);
            {
                const auto record = session.car_records.read();
                const auto line = session.marks.flare_line.read();
                const auto offsets = session.marks.flare_offsets.read();
                drawn.lights.push_back({record->i32(marks_settings::flare_strength), record->f32(marks_settings::flare_x),
                                        record->f32(marks_settings::flare_y), views->states[0].sun, line->direction,
                                        {offsets->dx, offsets->minus_dy}});
            }
            race::owner_shared::cheat_switch.set(session, 1);
            {
                auto record = session.car_records.write();
                record->set_u32(marks_settings::car_part(0) + marks_settings::slot_request, 1);
                record->set_i32(marks_settings::particles_switch, 1);
                // A plane ahead of the camera whose normal (end B's side across end A's) points back at it.
                for (const auto& [at, x, y] : {std::tuple{marks_settings::plane_origin, 0, 0},
                                               std::tuple{marks_settings::plane_end_a, 2048, 0},
                                               std::tuple{marks_settings::plane_end_b, 0, 1024}}) {
                    record->set_i32(at, x);
                    record->set_i32(at + 4, y);
                    record->set_i32(at + 8, 1000);
                }
                record->set_i32(marks_settings::drops_amount, 200);
                record->set_i32(marks_settings::drop_limit, 2048);
            }
            drawn.most_drops = std::max(drawn.most_drops, session.marks.windscreen.read()->live_count);
        };
        std::size_t frame = 0;
        settings.each_frame = [&](std::span<const std::uint32_t> pixels) {
            if (frame++ % kept_every == 0) drawn.frames.emplace_back(pixels.begin(), pixels.end());
        };
        settings.tidy = [&](Owners& owners) {
            drawn.particles = owners.session->marks.particle_vars.read()->count;
            drawn.slot_draws = owners.session->marks.mark_slot_values.read()->draw_random;
            const auto pong = owners.session->marks.pong.read();
            drawn.ball = pong->ball;
            drawn.ball_start = pong->start[0];
            tidy_folder_race(owners);
        };
        run_race(settings);
        return drawn;
    };
    const Drawn drawn = draw(true, 1), plain = draw(false, 1);
    const std::vector<Light>& lights = drawn.lights;
    ASSERT_EQ(drawn.flares.size(), lights.size());
    std::size_t lit = 0;
    std::optional<std::array<float, 2>> centre;
    for (std::size_t k = 0; k < lights.size(); ++k) {
        const Light& l = lights[k];
        // The light is the sun the view placed, while it stands on the screen.
        EXPECT_EQ(l.strength, l.sun.on_screen ? l.sun.brightness : 0) << "turn " << k;
        EXPECT_EQ(drawn.flares[k], l.strength != 0 ? 17 : 0) << "turn " << k;
        if (l.strength == 0) continue;
        ++lit;
        EXPECT_EQ(l.x, l.sun.screen_f[0]) << "turn " << k;
        EXPECT_EQ(l.y, l.sun.screen_f[1]) << "turn " << k;
        // The flare's line runs from the light through the view's centre, the same point every frame.
        const std::array<float, 2> through{l.x - l.offsets[0], l.y + l.offsets[1]};
        if (!centre) centre = through;
        EXPECT_EQ(through, *centre) << "turn " << k;
        EXPECT_NEAR(l.line[0] * l.offsets[1], l.line[1] * l.offsets[0], 1e-3f * std::hypot(l.offsets[0], l.offsets[1]))
            << "turn " << k;
    }
    EXPECT_GE(lit, 40u) << "frames lit by the sun";
    ASSERT_TRUE(centre);
    EXPECT_NEAR((*centre)[0], width / 2.0f, 1.0f);
    EXPECT_NEAR((*centre)[1], height / 2.0f, 1.0f);
    EXPECT_TRUE(std::all_of(plain.flares.begin(), plain.flares.end(), [](std::int32_t n) { return n == 0; }))
        << "no flare with the option off";

    // The drawn flare: a turn's light is the one the frame before it drew with.
    std::size_t compared = 0;
    for (std::size_t f = 0; f < plain.frames.size() && f < drawn.frames.size(); ++f) {
        const std::size_t turn = f * kept_every + 1;
        if (turn >= lights.size() || lights[turn].strength == 0) continue;
        ++compared;
        const std::array<float, 2> light{lights[turn].x, lights[turn].y}, mirror{2 * (*centre)[0] - light[0],
                                                                                  2 * (*centre)[1] - light[1]};
        const auto differs_at = [&](const std::array<float, 2>& p) {
            const std::size_t at = static_cast<std::size_t>(p[1]) * width + static_cast<std::size_t>(p[0]);
            return drawn.frames[f][at] != plain.frames[f][at];
        };
        EXPECT_TRUE(differs_at(light)) << "frame " << f * kept_every;
        if (mirror[0] >= 0 && mirror[0] < width && mirror[1] >= 0 && mirror[1] < height) {
            EXPECT_TRUE(differs_at(mirror)) << "frame " << f * kept_every;
        }
        // Every changed pixel lies within the largest part's half diagonal (251 x 1.5 / sqrt 2) of the line.
        const double ux = mirror[0] - light[0], uy = mirror[1] - light[1], length = std::hypot(ux, uy);
        std::size_t changed = 0, off_line = 0;
        for (std::size_t i = 0; i < drawn.frames[f].size(); ++i) {
            if (drawn.frames[f][i] == plain.frames[f][i]) continue;
            ++changed;
            const double px = static_cast<double>(i % width) - light[0], py = static_cast<double>(i / width) - light[1];
            if (std::fabs(px * uy - py * ux) / length > 267.0) ++off_line;
        }
        EXPECT_GT(changed, 1000u) << "frame " << f * kept_every;
        EXPECT_EQ(off_line, 0u) << "frame " << f * kept_every;
    }
    EXPECT_GE(compared, 2u);
    EXPECT_NE(drawn.slot_draws, 0u) << "mark slots were drawn";
    EXPECT_GT(drawn.particles, 0u) << "drift particles and their sparks";
    EXPECT_NE(drawn.ball, drawn.ball_start) << "the windscreen game's ball moved in the race's frames";
    EXPECT_GT(drawn.most_drops, 0u) << "drops on the windscreen";
}

// The marks' car pass runs in every drawn view: the race's one car throws one exhaust smoke
// particle a frame into the particle ring, none of its wheels or twins adding more; the ring steps
// give each back after its 250 ms, so the ring holds a quarter second's smoke.
TEST_F(FolderRace, EveryDrawnFrameThrowsTheCarsExhaustSmoke) {
    Owners* raced = nullptr;
    RaceRunSettings settings = watched_race(raced, 3);
    std::vector<std::int32_t> lives;
    std::vector<marks::RingEntry> entries;
    settings.each_turn = [&](std::uint32_t) {
        if (raced) lives.push_back(raced->session->marks.ring.variables.read()->live);
    };
    settings.tidy = [&](Owners& owners) {
        marks::ParticleRing& ring = owners.session->marks.ring;
        const auto vars = *ring.variables.read();
        std::uint32_t at = vars.head;
        for (std::int32_t k = 0; k < vars.live; ++k) {
            const auto e = effects::ring_entries::entry(ring, at);
            ASSERT_TRUE(e.ok());
            entries.push_back(*e);
            at = (*e)[marks::ring_word::next];
        }
        tidy_folder_race(owners);
    };
    run_race(settings);
    ASSERT_GE(lives.size(), 2u);
    const std::int32_t most = *std::max_element(lives.begin(), lives.end());
    EXPECT_GT(most, 0) << "the car throws smoke";
    EXPECT_LT(most, 60) << "the smoke goes back to the ring";
    for (std::size_t k = 1; k < lives.size(); ++k)
        EXPECT_LE(lives[k] - lives[k - 1], 1) << "one frame a turn at most, one particle a frame";
    ASSERT_FALSE(entries.empty());
    for (const marks::RingEntry& e : entries) {
        EXPECT_EQ(e[marks::ring_word::kind], 13u);
        EXPECT_EQ(e[marks::ring_word::car_tag], 0u);
        EXPECT_EQ(e[marks::ring_word::car], 0xCC000000u);
        // A puff lies where it can be seen: within a quarter second's flight of the car it is
        // kept relative to (it had been thrown about 1e9 units off in its first frame).
        for (std::size_t c = 0; c < 3; ++c) {
            const float at = std::bit_cast<float>(e[marks::ring_word::pos_x + c]);
            EXPECT_LT(std::fabs(at), 1.0e6f) << "axis " << c;
        }
    }
}

// The widest steering request a tape holds (511: it keeps ten bits) turns the demo car to full
// lock only at the highest steering sensitivity (set-up 256, a request and a quarter).
void steer_keenly(Owners& owners) {
    session::car_blocks_mut(*owners.session)->set_i32(race::car_field::strength, 256);
}

// On the demo road's loose ground the driven car's wheels throw grit (ring kinds 16 and 17) and
// dust clouds (kind 6) into the particle ring, frame after frame of the race, and the ring steps
// draw them on.
TEST_F(FolderRace, OnTheDemoRoadsGravelTheWheelsThrowGritAndDustClouds) {
    RaceRunSettings settings = race_of(60, 1);
    // Past the start (9 s in) the car is thrown into a full-throttle turn at full lock, so that it
    // slides as well as slips.
    constexpr std::uint32_t no_gear_choice = 14u << 8;
    settings.tape.push_back({1000, 0, 0x1FF, no_gear_choice, -0x1FF, 0});
    Owners* raced = nullptr;
    std::map<std::uint32_t, int> turns_with;  // kind -> the turns it was live in
    bool aged_grit = false;  // a grit sprite the ring steps moved on
    settings.prepare = [&](Owners& owners) {
        ready_race(owners);
        steer_keenly(owners);
        raced = &owners;
    };
    settings.each_turn = [&](std::uint32_t) {
        if (!raced) return;
        marks::ParticleRing& ring = raced->session->marks.ring;
        const auto vars = *ring.variables.read();
        std::set<std::uint32_t> kinds;
        std::uint32_t at = vars.head;
        for (std::int32_t k = 0; k < vars.live; ++k) {
            const auto e = effects::ring_entries::entry(ring, at);
            ASSERT_TRUE(e.ok());
            const std::uint32_t kind = (*e)[marks::ring_word::kind];
            kinds.insert(kind);
            if ((kind == 16 || kind == 17) && (*e)[marks::ring_word::life] < 2000) aged_grit = true;
            at = (*e)[marks::ring_word::next];
        }
        for (std::uint32_t kind : kinds) ++turns_with[kind];
    };
    run_race(settings);
    // The sideways bursts (kind 17) fly while the car slides across the ground as the turn
    // begins, before it settles into its circle.
    for (std::uint32_t kind : {16u, 6u}) EXPECT_GT(turns_with[kind], 30) << "kind " << kind;
    EXPECT_GT(turns_with[17], 20) << "kind 17";
    EXPECT_EQ(turns_with.count(1), 0u) << "no rolling dust off surface 1";
    EXPECT_TRUE(aged_grit);
}


// A race of 12 s drawn at 320 x 240, watched from the stage's trackside
// camera (the demo car's own views lie within a metre of the car, where the wheels' particles
// are nearer than the sprites' near depth or behind the camera); past the start (9 s in) the car
// is thrown into a full-throttle turn at full lock, so that it slides on the gravel. Every fourth
// frame is kept with the kinds its ring held, with the marks or without them, and with where the
// view put the car's exhaust point and its rear wheels' contacts.
struct ViewedPoints {
    std::array<double, 2> car{}, exhaust{}, rear_left{}, rear_right{};  // screen x, y
    double metre = 0;  // a metre's length on the screen at the exhaust point's depth
};
struct DrawnRace {
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<std::set<std::uint32_t>> kinds;
    std::vector<ViewedPoints> points;
};

// A world point (65,536 to the metre) through the view matrix the frame was drawn with (the last
// of the Session's four, the one the effects take: rotation rows 0 to 2, the place row 3) and the
// view's projection (its slot's projection scale about the view's effects centre): screen x and y
// and the screen length of a metre at its depth.
std::array<double, 3> viewed(const x87::Matrix4& view, double scale, const std::array<float, 2>& centre,
                             const std::array<double, 3>& world) {
    std::array<double, 3> in_view{};
    for (std::size_t c = 0; c < 3; ++c) {
        in_view[c] = view.at(3, static_cast<int>(c));
        for (std::size_t r = 0; r < 3; ++r) in_view[c] += world[r] * view.at(static_cast<int>(r), static_cast<int>(c));
    }
    const double k = scale / in_view[2];
    return {in_view[0] * k + centre[0], centre[1] - in_view[1] * k, 65536.0 * k};
}

// Where the frame's view put car 0's exhaust point (the car's model point turned by its matrix, as
// its smoke leaves it) and the contacts of its rear wheels (the car pass's contacts 2 and 3).
ViewedPoints viewed_car_points(Session& session, race::FrameOwner& owner, std::uint32_t width, std::uint32_t height) {
    namespace ms = marks_settings;
    x87::Matrix4 view;
    {
        const auto matrices = session.frame.view_matrices.read();
        for (std::size_t k = 0; k < 16; ++k) view.m[k] = matrices->f32(3 * race::view_matrices::matrix_size + 4 * k);
    }
    const scene::ViewPlace place = scene::place_of(owner.slots[0].plain);
    race::frame_draw::EffectsCentreInput input;
    input.screen_width = width;
    input.screen_height = height;
    input.width = place.width;
    input.height = place.height;
    const std::array<float, 2> centre = race::frame_draw::view_effects_centre(input);
    const auto record = session.car_records.read();
    const auto contact = [&](std::size_t wheel) {
        std::array<double, 3> at{};
        for (std::size_t c = 0; c < 3; ++c)
            at[c] = record->f32(ms::car_part(0) + ms::contacts[wheel] + 4 * (ms::contact_word::contact_point + c));
        const auto p = viewed(view, place.g, centre, at);
        return std::array<double, 2>{p[0], p[1]};
    };
    ViewedPoints points;
    points.rear_left = contact(2);
    points.rear_right = contact(3);
    const auto car = effects::car_matrix(session, record->u32(ms::car_part(0) + ms::matrix_car));
    if (!car.ok()) return points;
    const auto model = static_cast<std::size_t>(record->i32(ms::car_part(0) + ms::car_model));
    const marks::CarPass pass = *session.marks.car_pass.read();
    const effects::LoweredPoint off =
        effects::rotate_offset(session.marks.splines.blend.read()->model_points[model], *car, pass.exhaust_scale,
                               pass.exhaust_lift, session.marks.exhaust.read()->drop);
    const auto e = viewed(view, place.g, centre, {car->at(3, 0) + off.x, car->at(3, 1) + off.y, car->at(3, 2) + off.z});
    points.exhaust = {e[0], e[1]};
    points.metre = e[2];
    const auto middle = viewed(view, place.g, centre, {car->at(3, 0), car->at(3, 1), car->at(3, 2)});
    points.car = {middle[0], middle[1]};
    return points;
}
DrawnRace draw_watched_race(RaceRunSettings settings, bool marked) {
    constexpr std::uint32_t kept_every = 4;
    constexpr std::uint32_t no_gear_choice = 14u << 8;
    settings.seconds = 12;
    settings.screen_width = 320;
    settings.screen_height = 240;
    settings.tape.push_back({1000, 0, 0x1FF, no_gear_choice, -0x1FF, 0});
    Owners* raced = nullptr;
    race::FrameOwner* frame_owner = nullptr;
    settings.race_made = [&frame_owner](drive::OwnedRace& race) { frame_owner = race.frame.owner.get(); };
    watch_from_trackside(
        settings, raced,
        [](Owners& owners) {
            ready_race(owners);
            steer_keenly(owners);
        },
        marked);
    DrawnRace seen;
    std::uint32_t count = 0;
    settings.each_frame = [&](std::span<const std::uint32_t> pixels) {
        if (count++ % kept_every != 0) return;
        seen.frames.emplace_back(pixels.begin(), pixels.end());
        seen.kinds.push_back(ring_kinds(raced->session->marks.ring));
        seen.points.push_back(viewed_car_points(*raced->session, *frame_owner, settings.screen_width, settings.screen_height));
    };
    const RaceRunResult run = run_race(settings);
    for (const std::string& line : run.log_lines)
        if (!line.starts_with("replay check")) ADD_FAILURE() << line;
    return seen;
}

std::uint32_t differing_pixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::uint32_t differing = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) ++differing;
    return differing;
}

// What the wheels throw and what the exhaust throws is drawn: each frame drawn while the ring holds
// it differs from the same race's frame drawn without the marks (the race itself is the same, so
// only the effects can tell the two apart). The grit and dust clouds of the slide show in every
// such frame; the smoke alone, while the car stands before the start, in some of them (it shows
// where the trackside camera sees the car's tail). The sprites lie where the frame's own view puts
// what threw them: the smoke's pixels, in colours of the marks texture that no frame of the race
// without the marks shows, start within 2 m of the exhaust point's place on the screen and trail
// away from the car no farther than its quarter second of flight; the grit's, before the dust
// clouds come, lie within a metre of a rear wheel's contact.
TEST_F(FolderRace, EveryFrameDrawnWhileTheWheelsThrowGritShowsItsSprites) {
    const DrawnRace marked = draw_watched_race(race_of(30, 1), true), plain = draw_watched_race(race_of(30, 1), false);
    ASSERT_EQ(marked.frames.size(), plain.frames.size());
    std::uint32_t throwing_frames = 0, smoking_frames = 0, smoke_shown = 0;
    for (std::size_t f = 0; f < marked.frames.size(); ++f) {
        EXPECT_TRUE(plain.kinds[f].empty()) << "without the marks the ring stays empty";
        const std::set<std::uint32_t>& kinds = marked.kinds[f];
        const std::uint32_t differing = differing_pixels(marked.frames[f], plain.frames[f]);
        if (kinds == std::set<std::uint32_t>{13}) {
            ++smoking_frames;
            if (differing > 0) ++smoke_shown;
        }
        if (!kinds.contains(6) || !(kinds.contains(16) || kinds.contains(17))) continue;
        ++throwing_frames;
        EXPECT_GT(differing, 50u) << "frame " << f * 4;
    }
    std::vector<bool> unmarked_colours(1u << 24);  // by red, green and blue
    for (const auto& frame : plain.frames)
        for (const std::uint32_t p : frame) unmarked_colours[p & 0xFFFFFF] = true;
    const auto distance = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]);
    };
    std::uint32_t smoke_placed = 0, grit_placed = 0;
    for (std::size_t f = 0; f < marked.frames.size(); ++f) {
        const std::set<std::uint32_t>& kinds = marked.kinds[f];
        const bool smoke_alone = kinds == std::set<std::uint32_t>{13};
        const bool grit_alone = !kinds.contains(6) && (kinds.contains(16) || kinds.contains(17));
        if (!smoke_alone && !grit_alone) continue;
        SCOPED_TRACE(testing::Message() << "frame " << f * 4);
        const ViewedPoints& at = marked.points[f];
        ASSERT_GT(at.metre, 0.0) << "the car stands in front of the view";
        double nearest = 1e9, farthest = 0;
        std::array<double, 2> sum{};
        std::size_t sprite_pixels = 0, by_rear_wheels = 0;
        // The demo car's front-end box stands some 7 metres over the car where the marks' first
        // morph does not take it into the body (the race without the marks): the rows from 5
        // metres over the car up are not looked at.
        const double highest_row = at.car[1] - 5 * at.metre;
        for (std::size_t i = 0; i < marked.frames[f].size(); ++i) {
            const std::uint32_t colour = marked.frames[f][i] & 0xFFFFFF;
            if (marked.frames[f][i] == plain.frames[f][i] || unmarked_colours[colour]) continue;
            const std::array<double, 2> p{static_cast<double>(i % 320) + 0.5, static_cast<double>(i / 320) + 0.5};
            if (p[1] < highest_row) continue;
            ++sprite_pixels;
            const double from_exhaust = distance(p, at.exhaust) / at.metre;
            nearest = std::min(nearest, from_exhaust);
            farthest = std::max(farthest, from_exhaust);
            sum[0] += p[0];
            sum[1] += p[1];
            if (std::min(distance(p, at.rear_left), distance(p, at.rear_right)) < at.metre) ++by_rear_wheels;
        }
        if (smoke_alone && sprite_pixels > 0) {
            ++smoke_placed;
            EXPECT_LT(nearest, 2.0) << "the smoke starts at the exhaust";
            EXPECT_LT(farthest, 8.0) << "a quarter second's flight from the exhaust";
            const std::array<double, 2> middle{sum[0] / sprite_pixels, sum[1] / sprite_pixels};
            EXPECT_GT(distance(middle, at.car), distance(at.exhaust, at.car)) << "the smoke trails behind the car";
        }
        if (grit_alone) {
            ++grit_placed;
            EXPECT_GE(by_rear_wheels, 5u) << "grit at the rear wheels";
        }
    }
    EXPECT_GE(smoke_placed, 40u);
    EXPECT_GE(grit_placed, 2u);
    EXPECT_GE(throwing_frames, 8u) << "the car slid on the gravel";
    EXPECT_GE(smoking_frames, 8u) << "the car stood smoking";
    EXPECT_GT(smoke_shown, 0u) << "the exhaust smoke is drawn";
}

// With ZELK_DUMP set to 1, the first race frame whose noted drawing holds 1,000 fans is written to
// zelk_frame_dump.bin: the frames of a race watched from the trackside camera, the stage's sun
// turned to stand in its view and the lens flare on, reach it once the bursts, their switch set in
// the marks settings, have filled the air round the camera with sparks. The dump holds the frame's
// effects as they were drawn, their texture's texels and every draw: the exhaust smoke's sprites
// from the ring, drawn over the scene with source alpha blending and fog (states 19 = 5, 20 = 6,
// 21 = 4, 27 = 1, 28 = 1, depth writes off), then the lens flare's 17 quads, one a part, in the
// marks info's flare cells (64 to 73), added to what lies under them (20 = 2), all on the effects
// texture; the mark slots' squares and the sparks follow them, added as well.
TEST_F(FolderRace, TheFrameDumpOfARaceFrameHoldsTheRingsSpritesAndTheFlaresQuads) {
    zelk::test::in_fresh_program([&] {
        ::setenv("ZELK_DUMP", "1", 1);  // read once, at the process's first drawing
        ASSERT_TRUE(logfile::open_program_log((dir.path() / "zelk.log").string()));
        constexpr std::uint32_t sun_in_the_trackside_view = 122;
        Owners* raced = nullptr;
        RaceRunSettings settings = watched_race(raced, 3);
        settings.screen_width = 320;
        settings.screen_height = 240;
        settings.prepare = [&raced](Owners& owners) {
            ready_race(owners);
            raced = &owners;
            race::owner_shared::settings::write(*owners.session)->set_u32(race::settings_cell::lens_flare, 1);
            session::write(owners.session->scene_vars)->set_u32(race::prefs::sun_turn, sun_in_the_trackside_view);
        };
        settings.each_turn = [&raced](std::uint32_t) {
            if (!raced) return;
            auto cars = session::car_blocks_mut(*raced->session);
            physics::CarImage(cars->data()).set_u32(physics::camera_car::camera_view, 7);
            auto record = raced->session->car_records.write();
            record->set_u32(marks_settings::car_part(0) + marks_settings::slot_request, 1);
            record->set_i32(marks_settings::particles_switch, 1);
        };
        run_race(settings);
        std::ifstream in(dir.path() / "zelk_frame_dump.bin", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ifstream log_file(*logfile::program_log_path());
        const std::string log{std::istreambuf_iterator<char>(log_file), std::istreambuf_iterator<char>()};
        const std::string line = "platform_3d: flush 1 of ";
        const std::size_t logged = log.find(line);
        ASSERT_NE(logged, std::string::npos) << log;
        unsigned fans = 0, textures = 0;
        std::size_t size = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + logged + line.size(),
                              "%u fans dumped to zelk_frame_dump.bin (%zu bytes, %u textures): written", &fans, &size,
                              &textures),
                  3);
        EXPECT_GE(fans, 1000u);
        EXPECT_EQ(size, bytes.size());

        const DumpedFrame frame = read_frame_dump(bytes);
        ASSERT_TRUE(frame.whole) << "every record read, to the file's end";
        EXPECT_EQ(frame.width, 320u);
        EXPECT_EQ(frame.height, 240u);
        EXPECT_EQ(frame.textures, textures);
        namespace st = draw_calls::state;
        const auto blended = [](const DumpedDraw& d, std::uint32_t destination) {
            return d.states[st::source_blend] == 5 && d.states[st::destination_blend] == destination &&
                   d.states[st::texture_blend] == 4 && d.states[st::blending] == 1 && d.states[st::fog] == 1 &&
                   d.states[st::depth_write] == 0;
        };
        std::vector<std::size_t> sprites, flare;
        for (std::size_t k = 0; k < frame.draws.size(); ++k) {
            const DumpedDraw& d = frame.draws[k];
            if (d.clear) continue;
            EXPECT_EQ(d.vertices.size(), 4u) << "draw " << k;
            if (blended(d, 6)) sprites.push_back(k);
            const std::uint32_t cell = marks_cell_of(d);
            if (cell >= 64 && cell <= 73) {
                flare.push_back(k);
                EXPECT_TRUE(blended(d, 2)) << "draw " << k;
            }
        }
        ASSERT_FALSE(sprites.empty()) << "the smoke's sprites";
        ASSERT_EQ(flare.size(), 17u);
        EXPECT_EQ(flare.back() - flare.front(), 16u) << "the flare's parts one after another";
        EXPECT_LT(sprites.back(), flare.front()) << "the flare drawn after the ring";
        for (std::size_t k : flare) EXPECT_EQ(frame.draws[k].texture, frame.draws[sprites.front()].texture) << "the effects texture";
        std::size_t added_after = 0;
        for (std::size_t k = flare.back() + 1; k < frame.draws.size(); ++k) added_after += blended(frame.draws[k], 2);
        EXPECT_GT(added_after, 900u) << "the mark slots' squares and the sparks, added too";
    });
}
}  // namespace
}  // namespace zelk::test
