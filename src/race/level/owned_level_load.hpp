// The level load of a race over the owners: the Session and the scene owner, the texture store of
// the graphics owner, the audio owner's race-level flag, the game fonts built into the font
// picture, the system textures reloaded with the race's cars and the loading frame drawn over the
// game loop's window. The network peers' percentages join when
// network play lands.
#pragma once

#include <memory>

#include "gfx/fonts/build_fonts.hpp"
#include "owners/owners.hpp"
#include "race/level/loadlevel_init.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::race {

// What a race's level load keeps beside the owners for as long as the race runs.
struct OwnedLevel {
    LoadProgress progress;
    gfx::FontPicture fonts;
};

// The texture kind the game fonts are built for.
inline constexpr std::uint32_t game_fonts_kind = gfx::first_texture_kind + 3;
inline constexpr std::uint32_t game_fonts_kilobytes = 256;

// The level load over the owners and `level`, which must outlive it.
LevelLoad owned_level_load(Owners& owners, OwnedLevel& level);

// The race's level: the level load over the owners, which reads the race's words from their cells.
Status load_owned_level(Owners& owners, OwnedLevel& level);

}  // namespace zelk::race
