// The sound screens' steps: taking the sound modes the audio side chose (opcode 41), drawing them
// (38), and the audio set-up page's volume sliders (44).
#pragma once

#include "screens/sound_modes/volume_sliders.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens::steps {

Status take_sound_modes(Owners& owners);  // 41
Status draw_sound_modes(Owners& owners);  // 38
Status draw_volume_sliders(Owners& owners);  // 44
// The nine volumes, in the volume kinds' order, copied from where they are kept.
sound_modes::Volumes held_volumes(Owners& owners);

}  // namespace zelk::screens::steps
