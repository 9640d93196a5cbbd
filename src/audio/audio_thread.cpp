/*
 * Runs the sound on a thread of its own. run_audio_thread starts the device, repeats turns until
 * the quit flag is set, then goes through the end sequence. The rest of the program reaches it
 * through the queue in AudioShared, which each turn empties into carry_out after feeding the
 * streams. The device flags hold the mode in use and decide how a turn plays its voices. A start
 * that gives false still goes through the end sequence, while an error from the start or a turn
 * returns at once with only the running flag cleared.
 */
#include "audio/audio_thread.hpp"

#include <chrono>
#include <memory>
#include <new>

#include <fmt/format.h>

#include "audio/buffer_voices.hpp"
#include "audio/device.hpp"
#include "audio/mixer.hpp"
#include "audio/sound_modes.hpp"
#include "audio/streams.hpp"
#include "audio/thread_state.hpp"
#include "debug/profile_counters.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "logfile/game_log.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

constexpr std::uint32_t turn_ms = 20;

std::atomic<std::uint32_t> turn_counter{0};

// With end_line false the line stays open, so the next text joins it; the start writes its two
// modes on one line this way.
void game_line(std::string_view text, bool end_line = true) {
    logfile::write_line(text, end_line, 2);
}

// A refusal to go back to the usual priority is dropped without a note.
void set_priority(bool time_critical) {
    // A user the system grants no raised priority gets a note, not a refusal: the sound goes on.
    if (auto refused = platform_sound::set_thread_priority(time_critical); refused && time_critical) {
        logfile::write_program_line(fmt::format("audio: runs at its usual priority, the system not granting the time-critical one ({})", *refused));
    }
}

// The end of the thread, from every way that leads to it.
Status end_sequence(AudioThreadState& state) {
    SoundDeviceState& device = state.device;
    // The same flag makes start() give false before it touches the sample memory or the device.
    device.audio_off.store(1);
    ZELK_TRY(stop_and_release_streams(state));
    ZELK_TRY(stop_all_voices(state));
    // The reset is handed the mode still in use, so the flags are cleared only after it.
    ZELK_TRY(reset_output(state, device.flags.load()));
    release_primary_buffer(state);
    if (state.device_opened) {
        game_line("AUD: close sound");
        state.device_opened = false;
    }
    device.flags.store(0);
    // By now the stopped streams and voices must have left no block in the sample memory;
    // otherwise the memory is kept and the end stops here with an error.
    if (state.memory_blocks != 0) return Error::bad_input("a memory list holding a block");
    state.memory_bytes = 0;
    {
        std::lock_guard hold(state.sample_buffers[0].lock);
        // Swapping with an empty vector gives the storage back, where clear() would keep its
        // capacity.
        std::vector<std::uint8_t>().swap(state.sample_buffers[0].bytes);
    }
    game_line("AUDIOTDB:QUIT");
    set_priority(false);
    audio_running().store(0);
    return ok();
}

// The start up to the turns: the sample memory, the probe of the device, the choice of the modes
// and the opening for good. Gives whether the thread goes on to its turns.
Result<bool> start(AudioThreadState& state, const ThreadInputs& inputs) {
    SoundDeviceState& device = state.device;
    game_line("AUDIOTDB:START");
    if (device.audio_off.load() != 0) return false;
    const std::uint64_t kilobytes = device.wavheapsize.load();
    // The setting counts kilobytes: 2048 gives 2,097,152 bytes, and 0 gives 1,024 bytes, the same
    // as 1. The product is made in 64 bits, so 4,194,304 reaches the size check as 4 GiB instead
    // of wrapping to 0.
    ZELK_TRY(replace_sample_memory(state, 0, kilobytes == 0 ? 1024 : kilobytes * 1024));
    device.flags.store(modes::standard);
    const bool opened = ZELK_TRY(open_sound(state, *inputs.focus));
    if (opened) {
        ZELK_TRY(set_up_primary_buffer(state));
        ZELK_TRY(set_up_output(state, device.flags.load()));
        ZELK_TRY(reset_output(state, device.flags.load()));
        release_primary_buffer(state);
        // One missing mode sets both back to the standard one, so the choice below starts from a
        // full pair.
        if (device.menu_sound_mode.load() == 0 || device.race_sound_mode.load() == 0) {
            device.menu_sound_mode.store(modes::standard);
            device.race_sound_mode.store(modes::standard);
        }
        ZELK_TRY(choose_sound_modes(state.shared));
    } else {
        // Without a device both modes become 0, and the check of the race mode below then ends the
        // start without an error.
        device.menu_sound_mode.store(0);
        device.race_sound_mode.store(0);
    }
    game_line("AUD: Using modes", false);
    game_line(fmt::format("{:08X}", device.menu_sound_mode.load()), false);
    game_line(fmt::format("{:08X}", device.race_sound_mode.load()));
    // The first opening was only a probe in the standard mode; it is closed here and the sound
    // reopened in the menu's mode.
    if (state.device_opened) {
        game_line("AUD: close sound");
        state.device_opened = false;
    }
    device.flags.store(0);
    if (device.race_sound_mode.load() == 0) return false;
    ZELK_TRY(reopen_sound(state, *inputs.focus, device.menu_sound_mode.load()));
    set_priority(true);
    return true;
}

// One turn after its wait; gives whether the quit flag ends the thread.
Status run_turn(AudioThreadState& state, const ThreadInputs& inputs) {
    const bool timed = debug::profiler_switch().load() != 0;
    const auto began = std::chrono::steady_clock::now();
    // The streams are fed before the queue is read, so one started by a command of this turn gets
    // its first regular feed in the next.
    ZELK_TRY(play_stream_sample(state, 0, 0, 1));
    ZELK_TRY(tune_command(state, 0, 0, 0, 1));
    ZELK_TRY(take_commands(state.shared.queue, [&](const AudioCommand& command) {
        return carry_out(state, inputs, command);
    }));
    // Read after the commands, because a ReopenSound among them may have changed the mode. If both
    // bits are set, own buffers win.
    const std::uint32_t flags = state.device.flags.load();
    if ((flags & modes::own_buffers) != 0) {
        ZELK_TRY(buffer_voices_pass(state));
    } else if ((flags & modes::software_mix) != 0) {
        ZELK_TRY(mixer_turn(state));
    }
    // fetch_add gives the count before adding, so the check falls on turns 0, 50, 100 and so on.
    if (turn_counter.fetch_add(1) % 50 == 0 && (flags & modes::own_buffers) != 0) stray_voice_check(state);
    if (timed) {
        AudioProfile& profile = audio_profile();
        // The two voice counts are overwritten each timed turn, while time and turns add up;
        // nanoseconds divided by turns is the mean cost.
        profile.playing.store(static_cast<std::uint32_t>(voice_list_set(state, state.pool.playing).size()));
        profile.stopping.store(static_cast<std::uint32_t>(voice_list_set(state, state.pool.stopping).size()));
        profile.nanoseconds.fetch_add(static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count()));
        profile.turns.fetch_add(1);
    }
    return ok();
}

}  // namespace

std::atomic<std::uint8_t>& audio_running() {
    static std::atomic<std::uint8_t> running{0};
    return running;
}

AudioProfile& audio_profile() {
    static AudioProfile profile;
    return profile;
}

Status replace_sample_memory(AudioThreadState& state, int buffer, std::uint64_t bytes) {
    const std::uint64_t capacity = memory::block_capacity(bytes);
    if (capacity > 0xFFFFFFFFull) {
        return Error::bad_input(fmt::format("the sample memory of {} bytes (wavheapsize) is past 4 GiB", bytes));
    }
    SharedSampleBuffer& shared = state.sample_buffers[buffer];
    std::lock_guard hold(shared.lock);
    try {
        std::vector<std::uint8_t> block(capacity, 0);
        // The new block is made before the swap, so a failed allocation leaves the old memory in
        // place. The old block is freed at the end of the try, still under the lock.
        shared.bytes.swap(block);
    } catch (const std::bad_alloc&) {
        return Error::bad_input(fmt::format("the sample memory of {} bytes (wavheapsize) cannot be had", bytes));
    }
    if (buffer == 0) state.memory_bytes += static_cast<std::uint32_t>(bytes);
    return ok();
}

Status carry_out(AudioThreadState& state, const ThreadInputs& inputs, const AudioCommand& command) {
    switch (static_cast<CommandKind>(command.u32(0))) {
        case CommandKind::PlaySampleOwnVolume:
        case CommandKind::PlaySample:
            return play_decision(state, command);
        case CommandKind::SoundSet:
            return load_sample_list(state, inputs.sources, command);
        case CommandKind::StopAllVoices:
            return stop_all_voices(state);
        case CommandKind::ReopenSound:
            return reopen_sound(state, *inputs.focus, command.u32(4));
        case CommandKind::ReleaseVoices:
            return release_all_voices(state);
        case CommandKind::MasterVolume:
            // A negative volume is ignored and the present one stays.
            if (command.i32(4) >= 0) {
                state.device.master_volume.store(command.u32(4));
                set_master_volume(state, command.u32(4));
            }
            return ok();
        case CommandKind::StreamSample:
            return play_stream_sample(state, command.u32(4), command.i32(8), command.u8(12));
        case CommandKind::Tune:
            return tune_command(state, command.u32(4), command.u32(8), command.i32(12), command.u8(16));
        // Sync and unknown kinds do nothing and count as done.
        case CommandKind::Sync:
        default:
            return ok();
    }
}

Status run_audio_thread(AudioShared& shared, const ThreadInputs& inputs) {
    // A second audio thread leaves at once: the end sequence would silence the one that runs.
    if (audio_running().exchange(1) != 0) return ok();
    auto state = std::make_unique<AudioThreadState>(shared);
    auto turns = start(*state, inputs);
    if (!turns.ok()) {
        audio_running().store(0);
        return turns.error();
    }
    if (*turns) {
        std::uint32_t last_turn = inputs.milliseconds();
        while (true) {
            const std::uint32_t now = inputs.milliseconds();
            // Unsigned sums read as a signed difference survive the clock's wrap: last 0xFFFFFFF8
            // and now 4 leave 8 ms. Last 1000 and now 1030 leave -10, which the wait raises to 1.
            const std::int32_t left = static_cast<std::int32_t>(last_turn + turn_ms - now);
            last_turn = now;
            wait_between_turns(shared.queue, std::chrono::milliseconds(std::max(left, 1)));
            if (Status turned = run_turn(*state, inputs); !turned.ok()) {
                audio_running().store(0);
                return turned;
            }
            // Checked after the turn, so a quit raised during the wait still lets that turn run.
            if (inputs.quit->load() != 0) break;
        }
    }
    Status ended = end_sequence(*state);
    // Needed for an end sequence that left early on an error, before its own clearing of the flag.
    audio_running().store(0);
    return ended;
}

}  // namespace zelk::audio
