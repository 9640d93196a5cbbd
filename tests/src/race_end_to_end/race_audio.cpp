#include "race_audio.hpp"

#include <chrono>
#include <unordered_set>

#include "audio/audio_thread.hpp"
#include "audio/buffer_voices.hpp"
#include "audio/device.hpp"
#include "audio/thread_state.hpp"
#include "shell/window/game_clock.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::test {
namespace {

constexpr std::uint64_t sample_memory = 8u << 20;

}  // namespace

RaceAudio::RaceAudio(Owners& owners) : owners_(owners), state_(std::make_unique<audio::AudioThreadState>(*owners.audio)) {
    audio::AudioThreadState& state = *state_;
    (void)audio::replace_sample_memory(state, 0, sample_memory);
    // The device as the thread's start leaves it: opened in the standard modes for the menus and
    // the race alike, so the race's reopen keeps it and only makes its primary buffer again.
    audio::SoundDeviceState& device = state.device;
    device.flags.store(audio::modes::standard);
    device.menu_sound_mode.store(audio::modes::standard);
    device.race_sound_mode.store(audio::modes::standard);
    state.device_opened = true;
    state.last_opened_modes = audio::modes::standard;
    state.pool.channel_limit = (audio::modes::standard & audio::modes::sixteen_channels) != 0 ? 16 : 8;
    platform_sound::set_audible_test(nullptr);
    carrier_ = std::thread([this] { carry_commands(); });
}

RaceAudio::~RaceAudio() {
    stop_.store(true);
    owners_.audio->queue.work.notify_all();
    carrier_.join();
    // Every platform buffer the voices and the device made goes.
    (void)audio::stop_all_voices(*state_);
    audio::release_primary_buffer(*state_);
}

void RaceAudio::carry_commands() {
    const audio::ThreadInputs inputs{[this] { return system::milliseconds(owners_.system->clock); },
                                     &owners_.system->window.quit,
                                     &owners_.system->window.focus,
                                     {&owners_.sounds->sets_store, &owners_.sounds->ten_list, &owners_.system->window.quit}};
    audio::AudioQueue& queue = owners_.audio->queue;
    while (!stop_.load()) {
        audio::wait_between_turns(queue, std::chrono::milliseconds(5));
        if (stop_.load()) break;
        const Status carried = audio::take_commands(queue, [&](const audio::AudioCommand& command) {
            if (command.u32(0) == static_cast<std::uint32_t>(audio::CommandKind::SoundSet)) {
                std::lock_guard hold(failure_lock_);
                carried_sets_.push_back(command);
            }
            return audio::carry_out(*state_, inputs, command);
        });
        if (!carried.ok()) {
            std::lock_guard hold(failure_lock_);
            if (failure_.empty()) failure_ = carried.error().text;
        }
    }
    {
        std::lock_guard hold(queue.lock);  // no turn is left busy
        queue.busy = false;
    }
    queue.drained.notify_all();
}

std::string RaceAudio::failure() const {
    std::lock_guard hold(failure_lock_);
    return failure_;
}

std::vector<audio::AudioCommand> RaceAudio::carried_sets() const {
    std::lock_guard hold(failure_lock_);
    return carried_sets_;
}

Status RaceAudio::set_up_players(const std::vector<std::uint32_t>& car_kinds) {
    {
        // The front end's choices for a race of its players, each in a car of its kind.
        namespace fe = race::state_cell;
        constexpr std::size_t kind_words[] = {fe::car_kind_1, fe::car_kind_2, fe::car_kind_3, fe::car_kind_4};
        auto front = owners_.session->race.state.write();
        front->set_u32(fe::game_mode, 0);
        front->set_u32(fe::players_wanted, static_cast<std::uint32_t>(car_kinds.size()));
        for (std::size_t n = 0; n < car_kinds.size() && n < std::size(kind_words); ++n)
            front->set_u32(kind_words[n], car_kinds[n]);
    }
    // The launch's own steps: the race sound tables, the race sound load, then (with the race's
    // start) the cars' sounds switched on.
    const race::LaunchOps ops = drive::launch_ops(owners_);
    ZELK_TRY(ops.set_up_race_sound_objects());
    ZELK_TRY(ops.set_up_race_sounds());
    return ops.start_sounds();
}

HeardTurn RaceAudio::turn(std::size_t frames) {
    // Drained, the carrier waits between its turns and leaves the state to this thread.
    while (!audio::wait_audio_drained(*owners_.audio, 10'000'000)) {
    }
    audio::AudioThreadState& state = *state_;
    HeardTurn heard;
    if (Status passed = audio::buffer_voices_pass(state); !passed.ok()) {
        std::lock_guard hold(failure_lock_);
        if (failure_.empty()) failure_ = passed.error().text;
    }
    const std::unordered_set<std::uint32_t> playing = audio::voice_list_set(state, state.pool.playing);
    for (const std::uint32_t id : playing) {
        const audio::Voice& voice = audio::voice_at(state, id);
        heard.sounding.push_back({voice.sound, voice.rate, voice.volume});
    }
    heard.samples = platform_sound::mix(frames);
    return heard;
}

}  // namespace zelk::test
