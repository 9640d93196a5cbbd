// Taking the audio queue's commands as the audio thread would, for tests that check what was sent.
#pragma once

#include <vector>

#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::test {

// Every queued command, oldest first; the queue is empty afterwards.
inline std::vector<audio::AudioCommand> taken_commands(audio::AudioShared& shared) {
    std::vector<audio::AudioCommand> taken;
    while (auto command = audio::first_command(shared.queue)) {
        taken.push_back(*command);
        audio::remove_first_command(shared.queue);
    }
    return taken;
}

}  // namespace zelk::test
