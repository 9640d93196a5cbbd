// The software mix: the channels added into the looping output ring of the primary buffer.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

// One turn of the mixer: the channels' sound since the last turn written into the output ring.
Status mixer_turn(AudioThreadState& state);
// Clears the channels after the output could not be set up.
void reset_channels(AudioThreadState& state);

}  // namespace zelk::audio
