// The level-load steps that work on the scene: the kind records, the texture levels, the texture
// catalogue, the video plates, the objects, the stage map, the marks settings, the colour ramps, the lights data
// and the mud.
#pragma once

#include "race/level/loadlevel_init.hpp"

namespace zelk::race::level_steps {

inline constexpr std::string_view no_texture_store = "a texture step without the texture store";
// The marks' random state at every level load.
inline constexpr std::uint32_t marks_seed = 0x2F6B1C3D;

Status read_kind_records(LevelLoad& load);
Status texture_levels(LevelLoad& load);
Status allocate_textures(LevelLoad& load);
Status reload_video_plates(LevelLoad& load);
Status objects_step(LevelLoad& load);
Status set_colours(LevelLoad& load);
Status load_game_map(LevelLoad& load);
// The marks settings of the race's cars (race::init_mark_step), then the marks set-up over the
// level's texture store, its mask and surface textures and the screen.
Status init_mark_step(LevelLoad& load);
Status read_lights(LevelLoad& load);
Status init_mud(LevelLoad& load);

}  // namespace zelk::race::level_steps
