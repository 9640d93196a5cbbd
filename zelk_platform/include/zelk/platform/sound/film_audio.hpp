// A film's own sound output: a playback device of its own beside the sound layer's, opened for
// the film's signed 16-bit samples at their rate and channel count, with every sample queued at
// once and the device paused until the film's first picture resumes it. The device takes the
// audio subsystem for its life and gives it back when it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zelk::platform_sound {

class FilmAudioDevice {
public:
    // None when SDL's audio cannot start or no playback device opens (the audio subsystem is
    // then given back at once), or when the samples do not fit one queue.
    static std::unique_ptr<FilmAudioDevice> open(std::span<const std::int16_t> samples,
                                                 std::uint32_t channels, std::uint32_t rate);
    ~FilmAudioDevice();
    FilmAudioDevice(const FilmAudioDevice&) = delete;
    FilmAudioDevice& operator=(const FilmAudioDevice&) = delete;

    // The bytes still waiting to be played.
    std::uint64_t queued_bytes() const;
    void resume();

private:
    explicit FilmAudioDevice(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;
};

}  // namespace zelk::platform_sound
