/*
 * Gives the steps of the level load one shape: each takes the LevelLoad and passes the parts it
 * needs to the code that does the work. Where a step here dereferences the texture store or the
 * window, it tests the pointer first and turns a null into a bad input error. The results land in
 * the session and the scene, where later steps find them.
 */
#include "race/level/level_steps.hpp"

#include "owners/owners.hpp"
#include "race/level/init_mark.hpp"
#include "race/level/lights_data.hpp"
#include "race/level/marks_services.hpp"
#include "race/level/mud.hpp"
#include "race/level/objects_step.hpp"
#include "draw_calls/texture_store/marks_textures.hpp"
#include "effects/init_marks.hpp"
#include "race/level/stage_map/game_map.hpp"
#include "scene/file_numbers_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "race/level/texture_levels.hpp"
#include "scene/kind_records.hpp"
#include "scene/loading/set_colours.hpp"
#include "scene/textures/texture_catalogue.hpp"
#include "scene/textures/video_plates.hpp"

namespace zelk::race::level_steps {

Status read_kind_records(LevelLoad& load) {
    return scene::read_kind_records(load.session, load.scene);
}

Status texture_levels(LevelLoad& load) {
    return texture_levels_step(load);
}

Status allocate_textures(LevelLoad& load) {
    if (!load.texture_store) return Error::bad_input(std::string(no_texture_store));
    scene::TextureRoom room{*load.texture_store, load.mipmapping};
    return scene::allocate_catalogue(load.scene.texture_slots, room);
}

// Called by set_all_plates once the slot pictures are filled in, since it works on the same
// texture slots.
Status reload_video_plates(LevelLoad& load) {
    if (!load.texture_store) return Error::bad_input(std::string(no_texture_store));
    return scene::reload_video_plates(load.scene.texture_slots, *load.texture_store);
}

Status objects_step(LevelLoad& load) {
    // The race:: is needed, because a plain call would also consider this function itself.
    return race::objects_step(load);
}

Status read_lights(LevelLoad& load) {
    return load_lights_data(load.session);
}

Status load_game_map(LevelLoad& load) {
    namespace fns = scene::file_numbers_store;
    if (!load.texture_store) return Error::bad_input(std::string(no_texture_store));
    const std::string map_path = ZELK_TRY(fns::path_text(load.scene, fns::stage_map));
    const std::string key_path = ZELK_TRY(fns::path_text(load.scene, fns::map_key));
    // The map is loaded into a local and moved into the session only on success, so a failed load
    // leaves the earlier tiles in place. This function takes the lock for the move alone, not for
    // the loading.
    race::StageMap map = ZELK_TRY(game_map::load(load.session, map_path, key_path, *load.texture_store,
                                                 load.texture_store->textures.map_kind));
    *load.session.map_tiles.lock() = std::move(map);
    return ok();
}

Status init_mark_step(LevelLoad& load) {
    // Runs before the pointer test because it needs neither the store nor the window; a load
    // without them therefore fails with the settings record already filled. A missing window gives
    // the same text as a missing store.
    ZELK_TRY(race::init_mark_step(load.session, load.scene, load.networked));
    if (!load.texture_store || !load.window) return Error::bad_input(std::string(no_texture_store));
    const shell::ScreenDescription& screen = load.window->screen;
    // The frame refers to the scene's objects by pointer, so the scene must stay alive for as long
    // as the frame is used.
    effects::MarksFrame frame{*load.texture_store, screen, draw_calls::texture_store::marks_textures_of(load.scene.texture_slots),
                              static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2),
                              &load.scene.objects, marks_spline_services()};
    return effects::init_marks(load.session, marks_seed, frame);
}

Status init_mud(LevelLoad& load) {
    if (!load.texture_store) return Error::bad_input(std::string(no_texture_store));
    return race::init_mud(load.session, load.scene, *load.texture_store, load.networked);
}

// Has no way to fail and returns a Status only to match the other steps.
Status set_colours(LevelLoad& load) {
    scene::set_render3d_colours(load.session, load.scene);
    return ok();
}

}  // namespace zelk::race::level_steps
