/*
 * Plays a film's sound on an SDL device of its own, with all samples queued when it is opened.
 * open returns the device still paused, or null on failure; resume starts it and queued_bytes
 * tells how much is still waiting.
 */
#include "zelk/platform/sound/film_audio.hpp"

#include <SDL.h>

#include <limits>

namespace zelk::platform_sound {

std::unique_ptr<FilmAudioDevice> FilmAudioDevice::open(std::span<const std::int16_t> samples,
                                                       std::uint32_t channels, std::uint32_t rate) {
    // The limits keep the casts below exact: the byte count must fit Uint32, the channels Uint8
    // and the rate int.
    if (samples.size() > std::numeric_limits<Uint32>::max() / 2 || channels == 0 || channels > 255 ||
        rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return nullptr;
    // SDL counts these starts, so each success is matched by one SDL_QuitSubSystem, and other
    // users of audio are not cut off.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    wanted.callback = nullptr;  // fed by the queue
    // With no spec asked back, SDL converts from the wanted format if the device differs.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A new device starts paused.
    std::unique_ptr<FilmAudioDevice> opened(new FilmAudioDevice(device));
    // On failure the destructor of opened closes the device and quits the subsystem.
    if (!samples.empty() && SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * 2)) != 0)
        return nullptr;
    return opened;
}

FilmAudioDevice::~FilmAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t FilmAudioDevice::queued_bytes() const {
    return SDL_GetQueuedAudioSize(device_);
}

void FilmAudioDevice::resume() {
    SDL_PauseAudioDevice(device_, 0);
}

}  // namespace zelk::platform_sound
