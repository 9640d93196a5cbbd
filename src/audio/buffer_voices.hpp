// The voices' output in own-buffer mode: the pass of every turn and the stray voice check.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

// Checks both lists, frees the stopping voices, carries every changed voice's marks to its
// buffer and moves the voices whose buffers stopped to the stopping list.
Status buffer_voices_pass(AudioThreadState& state);
// Logs a voice whose buffer plays while it is on neither list, once while it stays so.
void stray_voice_check(AudioThreadState& state);

}  // namespace zelk::audio
