/*
 * Gathers plain pointers into the owners and copies none of their state, so the owners must be
 * built first and must outlive the handles.
 */
#include "owners/loop_handles.hpp"

namespace zelk::owners {

shell::LoopHandles loop_handles(Owners& owners) {
    SystemOwner& system = *owners.system;
    shell::LoopHandles handles;
    handles.window = &system.window_record;
    handles.gfx = &owners.picture->gfx;
    handles.quit = &system.window.quit;
    handles.focus = &system.window.focus;
    handles.clock = &system.clock;
    handles.language = owners.language.get();
    handles.store = owners.input.get();
    return handles;
}

}  // namespace zelk::owners
