// The front end's own load of the scene: its textures catalogued and allocated, the kind
// records, the menu objects and every car model in the object slots, their pictures named, the
// system textures and video plates loaded, and the colour ramps for the menus.
#pragma once

#include <functional>

#include "scene/textures/texture_catalogue.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
struct Session;
struct SceneOwner;
namespace race {
class PlainSlot;
}
}  // namespace zelk

namespace zelk::scene {

struct FrontEndLoad {
    Session& session;
    SceneOwner& scene;
    TextureRoom& room;
    // The front end's backdrop shown (gfx::rescale_to_surface); unset: nothing shown.
    std::function<Status()> show_backdrop{};
    // The system textures reloaded from the slot pictures (scene::reload_system_textures).
    std::function<Status()> reload_system_textures{};
    // The view matrix set up from the view record into the plain slot's matrix words.
    std::function<void()> set_up_view_matrix{};
    // The live plain slot, whose sort list's whole room and the depth count after it are
    // cleared; none: no slot to clear.
    race::PlainSlot* plain = nullptr;
};

Status load_scene_objects(FrontEndLoad& load);

// The front end's load over the owners: the textures placed in the picture owner's store and the
// system textures reloaded from the slot pictures (the pictures read at the window's screen size
// in the game's language); `plain` as the load's.
Status load_owned_scene_objects(Owners& owners, race::PlainSlot* plain);

}  // namespace zelk::scene
