// The one SDL audio device the sound layer plays through: 16-bit stereo at 44,100 Hz, opened
// once and kept until the process ends; its callback fills every byte asked.
#include <SDL.h>

#include <mutex>

#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::platform_sound {
namespace {

void audio_callback(void*, Uint8* stream, int length) noexcept {
    fill_callback(stream, length);
}

std::mutex started_lock;
bool started = false;

}  // namespace

Code start(const std::atomic<std::uint32_t>* audible) {
    set_audible_test(audible);
    std::lock_guard hold(started_lock);
    if (started) return Code::Done;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logfile::write_program_line("platform_sound: SDL audio cannot be started");
        return Code::NoDevice;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(output_rate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = audio_callback;
    SDL_AudioSpec given{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        logfile::write_program_line("platform_sound: no SDL audio device");
        return Code::NoDevice;
    }
    SDL_PauseAudioDevice(device, 0);
    started = true;
    return Code::Done;
}

std::optional<std::string> set_thread_priority(bool time_critical) {
    if (SDL_SetThreadPriority(time_critical ? SDL_THREAD_PRIORITY_TIME_CRITICAL : SDL_THREAD_PRIORITY_NORMAL) == 0) {
        return std::nullopt;
    }
    return std::string(SDL_GetError());
}

}  // namespace zelk::platform_sound
