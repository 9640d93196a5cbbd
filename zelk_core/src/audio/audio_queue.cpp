// The audio command queue.
#include "zelk/core/audio/audio_queue.hpp"

#include <utility>

namespace zelk::audio {

AudioCommand play_sample(std::int16_t sample, std::int32_t volume) {
    AudioCommand command;
    command.set_u32(0, volume == no_volume ? play_sample_own_volume : play_sample_at_volume);
    command.set_i32(4, volume);
    command.set_u32(8, 1);  // pan given: the centre
    command.set_i32(12, 0);
    command.set_u32(16, 0);  // the sample's own rate
    command.set_i32(20, no_volume);
    command.store<std::int16_t>(24, sample);
    command.set_u8(26, 0);
    return command;
}

void send_audio_command(AudioShared& shared, const AudioCommand& command, bool) {
    std::lock_guard guard(shared.queue_lock);
    if (shared.audio_off != 0) {
        shared.queue.clear();
        return;
    }
    if (shared.queue.size() < queue_limit) shared.queue.push_back(command);
}

std::vector<AudioCommand> take_queued(AudioShared& shared) {
    std::lock_guard guard(shared.queue_lock);
    return std::exchange(shared.queue, {});
}

}  // namespace zelk::audio
