// STAND-IN until the streams, the sample data and the mixer land: the least the audio thread's
// turns and its end call, so that a run with sound goes end to end (nothing sounds yet).
#include "audio/buffer_voices.hpp"
#include "audio/commands.hpp"
#include "audio/streams.hpp"
#include "audio/thread_state.hpp"

namespace zelk::audio {

Status stop_and_release_streams(AudioThreadState&) {
    return ok();
}
Status play_stream_sample(AudioThreadState&, std::uint32_t, std::int32_t, std::uint8_t) {
    return ok();
}
Status tune_command(AudioThreadState&, std::uint32_t, std::uint32_t, std::int32_t, std::uint8_t) {
    return ok();
}



}  // namespace zelk::audio
