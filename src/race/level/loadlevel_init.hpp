// The level-load steps of a race start: everything a stage needs between the front end and the
// race loop, in a fixed order, each traced to the game log under LOADLEVEL_INIT with the log's
// indent raised by 3 while it runs, and the loading percentage reported (sent to the network
// peers and drawn on the loading screen) after each stage of the work. The first failing step
// ends the load with its error.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "gfx/textures/reload_system_textures.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

inline constexpr std::string_view too_many_cars = "more than 8 cars";

// The courses a race drives against the way the stage's direction says: the level load turns the
// direction round for them, so their best line is the one marked for the way back.
inline constexpr bool course_runs_reversed(std::uint32_t track) { return track == 31 || track == 34 || track == 81; }

using LoadProgress = scene::LoadProgress;

// What the level load works on besides the Session and the scene owner, with the seams of the
// parts it reports through.
struct LevelLoad {
    Session& session;
    SceneOwner& scene;
    LoadProgress& progress;
    // The audio owner's copy of the race-level flag; none: not kept.
    std::atomic<std::uint32_t>* audio_race_level = nullptr;
    // The percentage sent to the peers (net::send_load_progress with the load's record); unset:
    // nothing is sent.
    std::function<void(std::uint32_t)> send_load_progress{};
    // The loading frame drawn after each stage of the work (race::draw_load_progress over the game
    // loop's window); unset: no frame drawn.
    std::function<Status(LoadProgress&, std::uint32_t)> draw_load_progress{};
    // The system textures and car plates reloaded from the plate table
    // (scene::reload_system_textures with the race's handles); unset: nothing to reload.
    std::function<Status(LoadProgress&)> reload_system_textures{};
    // The game fonts loaded into their textures (the font picture of files\d\fnt\fnt22_00.pcx,
    // gfx::build_font_picture with the race's picture owner); unset: no fonts loaded.
    std::function<Status()> load_game_fonts{};
    // The screenshot-on-request step with the race's owners (gfx::take_screenshot); unset: none.
    std::function<void()> take_screenshot{};
    // The texture store the catalogue allocates in, and its mip-mapping switch.
    gfx::GfxOwner* texture_store = nullptr;
    // The window record whose open screen the marks take their screen halves from.
    const shell::WindowRecord* window = nullptr;
    std::uint32_t mipmapping = 0;
    // The race is networked (the net store's flag).
    bool networked = false;
};

// The name race::log_load_step writes for a numbered step (3 and any other number: "load texture
// info").
std::string_view load_step_name(std::uint32_t step);
void log_load_step(std::uint32_t step);

// Sets the percentage, sends it and draws it; a failing draw is the result.
Status report_progress(LevelLoad& load, std::uint32_t percent);

// Writes the step's name, raises the indent by 3, runs the step; on success reports the percent
// and lowers the indent again. Errors are returned unchanged (the indent stays raised).
Status run_load_step(LevelLoad& load, std::uint32_t step, const std::function<Status()>& callback,
                     std::uint32_t percent);

// The course info table made ready for the info files: its room must hold 4 MiB ("a table larger
// than its room"); it is marked absent, its first words zeroed and its length set to 4 MiB.
Status prepare_course_info(SharedTable& info);

// Fills the plate table of the 1,024 texture slots from the course preferences' picture lists,
// the fixed plates and each car's eight plates; "more than 8 cars" past eight cars.
Status set_all_plates(LevelLoad& load);

Status loadlevel_init(LevelLoad& load);

}  // namespace zelk::race
