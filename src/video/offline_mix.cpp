/*
 * Mixes sound through a replaceable function, or through the platform's sound layer when none is
 * set.
 */
#include "video/offline_mix.hpp"

#include <mutex>

#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {

namespace {
std::mutex mixer_lock;
OfflineMixer mixer;
}  // namespace

void set_offline_mixer(OfflineMixer replacement) {
    std::lock_guard guard(mixer_lock);
    mixer = std::move(replacement);
}

std::vector<std::int16_t> mix_offline(std::uint64_t frames) {
    // Copied under the lock and called outside it, so a long mix does not hold up
    // set_offline_mixer.
    OfflineMixer chosen;
    {
        std::lock_guard guard(mixer_lock);
        chosen = mixer;
    }
    if (chosen) return chosen(frames);
    return platform_sound::mix(static_cast<std::size_t>(frames));
}

}  // namespace zelk::audio
