/*
 * Chains three loads over the same owners, each started only if the one before it succeeded.
 */
#include "menu/flow/reload_scene.hpp"

#include "menu_state/menu_owner.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/load_scene_objects.hpp"

namespace zelk::menu::flow {

Status reload_scene_tables(FlowContext& flow) {
    // A next-player word of 0 or 2 gives Ok with no table touched.
    if (flow.menus.arcade_store.read()->next_player != 1) return ok();
    Owners& owners = flow.owners;
    ZELK_TRY(scene::fill_engine_tables(*owners.session));
    ZELK_TRY(scene::load_owned_scene_objects(owners, nullptr));
    return scene::fill_engine_tables(*owners.session);
}

}  // namespace zelk::menu::flow
