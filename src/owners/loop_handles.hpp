// The loop handles of a game loop over the owners: the window record, the graphics owner, the
// system owner's quit flag and clock, the language record and the input store. The pads' menu
// record and the race's bytes come with their subsystems; the pump does without them until then.
#pragma once

#include "owners/owners.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::owners {

shell::LoopHandles loop_handles(Owners& owners);

}  // namespace zelk::owners
