// The advanced audio screen's steps: taking the sound modes the audio side chose (opcode 41) and
// drawing them (38).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens::steps {

Status take_sound_modes(Owners& owners);  // 41
Status draw_sound_modes(Owners& owners);  // 38

}  // namespace zelk::screens::steps
