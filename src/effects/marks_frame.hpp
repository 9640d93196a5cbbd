// What the frame owner gives the marks set-up: the texture store (which also carries the picture
// loader's request fields), the marks' two textures in it, the view centre, the screen, the
// loaded objects, what the splines take of the scene and the game clock's reading.
#pragma once

#include "draw_calls/texture_store/marks_textures.hpp"
#include "effects/splines.hpp"
#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/core/scene/object_tables.hpp"

namespace zelk::effects {

struct MarksFrame {
    gfx::GfxOwner& store;
    const shell::ScreenDescription& screen;  // the open screen's
    draw_calls::texture_store::MarksTextures textures;
    float centre_x = 0, centre_y = 0;
    const scene::ObjectTables* objects = nullptr;  // the loaded objects' faces, for the shapes
    SplineServices splines{};                      // the scene's angle search and file reading
    std::int32_t game_clock = 0;                   // the game clock reading the effects clock starts from
};

}  // namespace zelk::effects
