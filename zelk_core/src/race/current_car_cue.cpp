// The current car's cue sample.
#include "zelk/core/race/current_car_cue.hpp"

#include <algorithm>

#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::race::blocks_store {

// Values 0 and 1 are added straight to the base with no range check. Values 2 and 3 need at least
// three and four sound objects; their low bit picks the sample, which must lie in 237 to 426
// before 848 is added. With base 300, value 3 and four objects, 301 passes and 1149 comes back.
// Every refusal is -1.
std::int32_t cue_sample(std::int32_t sample_base, std::uint32_t value, std::uint32_t sound_objects) {
    if (value <= 1) return sample_base + static_cast<std::int32_t>(value);
    std::uint32_t objects = std::max<std::uint32_t>(sound_objects, 2);
    if (value > 3 || objects < value + 1) return -1;
    std::int32_t sample = sample_base + static_cast<std::int32_t>(value & 1);
    if (sample < 237 || sample > 426) return -1;
    return sample + 848;
}

Status current_car_cue(Session& session, std::int32_t sample_base, CueAudio audio) {
    std::uint32_t car = blocks_store_ref(session)->u32(word_at(current_car_word));
    if (car >= blocks::car_count) return Error::bad_input("a current car past 7");
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    {
        // The read handle ends with this block, before the audio command is sent.
        auto lights = session.scene_lights.read();
        std::size_t pair = sections::scene_lights::cue_pairs + car * sections::scene_lights::cue_pair_size;
        kind = lights->u32(pair);
        value = lights->u32(pair + 4);
    }
    // Another kind, like a refused sample below, is a normal outcome and sends nothing.
    if (kind != 1) return ok();
    std::int32_t sample = cue_sample(sample_base, value, audio.sound_objects);
    if (sample < 0) return ok();
    audio::send_audio_command(audio.shared, audio::play_sample(static_cast<std::int16_t>(sample)));
    return ok();
}

}  // namespace zelk::race::blocks_store
