// The demo folder's single rally readied over the owners as a race start leaves them: the
// folder's stage loaded over the owners, car 0 (the player's) started on the course, so that the
// race loop or its steps drive the car with the car dynamics. Shared by the whole-race tests and
// the race benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>

#include "owners/owners.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/level/owned_level_load.hpp"
#include "zelk/base/error.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// Rewrites the folder's texture infos with every byte 0 but the road's records (the demo road's and
// the loose stage's stretches', loose_stage.hpp): every other
// texture is of surface kind 0, in the range the wheels read (the builder's infos hold a byte
// pattern whose kinds past 15 the physics refuses), and the road keeps its own ground.
void zero_texture_infos(const std::filesystem::path& folder, const DemoFolder& demo);

// Lays the road of the folder's stage (as zero_texture_infos left it) with ground of the kind
// under every quarter of its faces.
void lay_road_ground(const std::filesystem::path& folder, std::uint8_t ground_kind);

// The screen's 32-bit texture layouts, the picture buffer, the path texts and the front end's
// fonts as the start-up leaves them before any race.
Status ready_folder_screen(Owners& owners);

// With the folder as the current folder: the screen as ready_folder_screen leaves it, one car and one player, the
// folder's stage loaded into `level` (the race keeps its level records: `level` outlives the
// race) and car 0 started on it. The first failing step's error, its step named.
Status ready_folder_race(Owners& owners, race::OwnedLevel& level, const DemoFolder& demo);

// The launch operations over the owners with no window and no audio thread: the screen modes and
// the sound's steps, which wait for the audio thread, do nothing; every step of the race itself
// is the program's own.
race::LaunchOps quiet_launch_ops(Owners& owners);

// A width x height 32-bit screen picture, every pixel 0, as the software renderer's target and
// the window's screen: the race's frames are rasterised onto it when the noted drawing is drawn.
gfx::SharedPixels use_software_screen(Owners& owners, std::uint32_t width, std::uint32_t height);

// One race view, car 0's, as a one-player race shows it.
void view_car_0(Owners& owners);

// Gives back what the ready step took: the textures, the glyph store and the picture buffer.
void tidy_folder_race(Owners& owners);

}  // namespace zelk::test
