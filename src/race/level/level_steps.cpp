#include "race/level/level_steps.hpp"

#include "owners/owners.hpp"
#include "race/level/lights_data.hpp"
#include "race/level/objects_step.hpp"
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

Status reload_video_plates(LevelLoad& load) {
    if (!load.texture_store) return Error::bad_input(std::string(no_texture_store));
    return scene::reload_video_plates(load.scene.texture_slots, *load.texture_store);
}

Status objects_step(LevelLoad& load) {
    return race::objects_step(load);
}

Status read_lights(LevelLoad& load) {
    return load_lights_data(load.session);
}

Status set_colours(LevelLoad& load) {
    scene::set_render3d_colours(load.session, load.scene);
    return ok();
}

}  // namespace zelk::race::level_steps
