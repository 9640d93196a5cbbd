/*
 * Hands the picture at the screens owner's backdrop path to the gfx rescaler, together with the
 * steps it calls on the way.
 */
#include "menu/prepare/front_end_backdrop.hpp"

#include <string>

#include "gfx/scaling/rescale_to_surface.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "shell/frame/loop_rescale_steps.hpp"

namespace zelk::menu {

Status show_front_end_backdrop(Owners& owners) {
    const shell::WindowRecord& window = owners.system->window_record;
    shell::LoopHandles handles = owners::loop_handles(owners);
    const string_table::TextContext texts{owners.language->strings};
    gfx::GameTextBuffer title;
    // The steps are made from handles, texts and title, which therefore stay alive until the
    // rescale has returned.
    const gfx::RescaleSteps steps = gfx::loop_rescale_steps(handles, texts, title);
    const std::string& path = owners.screens->backdrop;
    // The added 1 takes in the path's closing NUL.
    gfx::BufferPathSource source(path, path.size() + 1);
    return gfx::rescale_to_surface(owners.picture->gfx, window, source, steps);
}

}  // namespace zelk::menu
