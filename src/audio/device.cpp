/*
 * Opens the sound device, sets up its primary buffer and fits the output to the mode word in the
 * device flags. A missing device is not an error: device_opened stays false, the buffer handle
 * stays 0 and the later steps do little or nothing. reopen_sound runs the whole sequence for a new
 * mode word, tearing down under the old word before building under the new one.
 */
#include "audio/device.hpp"

#include <fmt/format.h>

#include "audio/mixer.hpp"
#include "audio/streams.hpp"
#include "audio/thread_state.hpp"
#include "logfile/game_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

constexpr std::uint32_t primary_size = 11024;
constexpr ps::Format primary_first_format{2, 8, 22050};

void device_game_line(std::string_view text, bool end_line = true) {
    logfile::write_line(text, end_line, 2);
}

// Clears the flag that set_up_primary_buffer and reset_output go by, so neither makes a buffer
// until open_sound succeeds again.
void close_device(AudioThreadState& state) {
    if (!state.device_opened) return;
    device_game_line("AUD: close sound");
    state.device_opened = false;
}

}  // namespace

std::atomic<std::uint8_t>& sound_reopened() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

// False means no sound and the reason is in the log. reopen_sound drops this result and relies on
// device_opened instead.
Result<bool> open_sound(AudioThreadState& state, const std::atomic<std::uint32_t>& window_focus) {
    device_game_line("AUD: open sound");
    if ((state.device.flags.load() & modes::device) == 0) {
        device_game_line("AUD: open failed:", false);  // the log puts the blank after a piece
        device_game_line("not a mode with a sound device");
        return false;
    }
    const ps::Code started = ps::start(&window_focus);
    if (started != ps::Code::Done) {
        device_game_line("AUD: open failed:", false);  // the log puts the blank after a piece
        device_game_line(ps::code_text(started));
        return false;
    }
    state.device_opened = true;
    return true;
}

Result<std::uint32_t> set_up_primary_buffer(AudioThreadState& state) {
    if (!state.device_opened) return std::uint32_t{0};
    state.output_buffer = ps::create_primary_buffer(primary_size, primary_first_format);
    // Read before set_master_volume below, so that release_primary_buffer can put back the volume
    // found here.
    state.saved_primary_volume = ps::volume(state.output_buffer);
    const OutputFormat format = ZELK_TRY(format_of(state.device.flags.load(), state.device.audiobasefreq.load()));
    // The answer to the format request that follows is not looked at; set_up_output makes its own
    // tries when software mixing needs a format the device accepts.
    state.output_format = format;
    (void)ps::set_primary_format(state.output_buffer, format.platform());
    SoundDeviceState& device = state.device;
    // A master volume above 64 is replaced by one taken from the device: the first step whose
    // table value reaches the saved volume. If steps 0 to 19 lie below it and step 20 equals it,
    // the result is 20; if none of 0 to 63 reaches it, 64.
    if (device.master_volume.load() > 64) {
        const std::int32_t saved = state.saved_primary_volume.value_or(0);
        std::uint32_t chosen = 64;
        for (std::uint32_t v = 0; v < 64; ++v) {
            if (VOLUME_TABLE[v] >= saved) {
                chosen = v;
                break;
            }
        }
        device.master_volume.store(chosen);
    }
    state.shared.master_volume.store(device.master_volume.load());
    set_master_volume(state, device.master_volume.load());
    return state.output_buffer;
}

Status set_up_output(AudioThreadState& state, std::uint32_t flags) {
    if ((flags & modes::own_buffers) != 0) {
        clear_channels(state);
        return ok();
    }
    if ((flags & modes::software_mix) == 0 || (state.device.flags.load() & modes::software_mix) == 0) return ok();
    // Released first, because set_up_primary_buffer overwrites the handle and the saved volume
    // without letting go of an old buffer.
    release_primary_buffer(state);
    ZELK_TRY(set_up_primary_buffer(state));
    std::optional<std::uint32_t> accepted;
    if (state.output_buffer != 0) {
        const std::uint32_t base = state.device.flags.load();
        const std::uint32_t eight_bit = (base & ~modes::size_mask) | modes::size_8;
        const std::uint32_t mono = (eight_bit & ~0xFE0u) | modes::size_8 | modes::mono;
        // Tried from the configured word down to 8-bit mono; the first one accepted wins, and a
        // word that yields no format is skipped.
        for (std::uint32_t word : {base, eight_bit, mono}) {
            auto format = format_of(word, state.device.audiobasefreq.load());
            if (!format.ok()) continue;
            if (ps::set_primary_format(state.output_buffer, format->platform()) == ps::Code::Done) {
                accepted = word;
                state.output_format = *format;
                break;
            }
        }
    }
    const auto ring = state.output_buffer != 0 ? ps::size(state.output_buffer) : std::nullopt;
    // Without an accepted format or a ring size the channels are reset and the mode word stays as
    // it was; this still counts as ok.
    if (!accepted || !ring) {
        reset_channels(state);
        return ok();
    }
    // From here on the flags tell what the device accepted, which may be less than was asked for.
    state.device.flags.store(*accepted);
    const OutputFormat& format = state.output_format;
    SoftwareMix& mix = state.mix;
    state.pool.mixing_rate = format.rate;
    // A twenty-fifth of a second in whole frames: 22050 Hz with 4-byte frames gives 882 * 4 = 3528
    // bytes. Writing starts one such chunk into the ring.
    mix.chunk = (format.rate & 0x7FFFFFFFu) / 25 * format.block;
    mix.write_position = mix.chunk;
    // Gives 0, 1 and 2 for frames of 1, 2 and 4 bytes, so shifting by it converts between frames
    // and bytes; a larger frame would need another formula.
    mix.frame_shift = format.block / 2;
    mix.last_play_position = 0;
    mix.ring_bytes = *ring;
    clear_channels(state);
    return ok();
}

Status reset_output(AudioThreadState& state, std::uint32_t flags) {
    if ((flags & (modes::own_buffers | modes::software_mix)) != 0) clear_channels(state);
    if ((flags & modes::software_mix) != 0 && (state.device.flags.load() & modes::software_mix) != 0 &&
        state.device_opened) {
        release_primary_buffer(state);
        ZELK_TRY(set_up_primary_buffer(state));
    }
    return ok();
}

// Does nothing when there is no buffer, so it can be called again. The volume is put back while
// the handle is still valid, and a failed step is logged without holding up the release.
void release_primary_buffer(AudioThreadState& state) {
    if (state.output_buffer == 0) return;
    if (auto code = ps::stop(state.output_buffer); code != ps::Code::Done) {
        log_failed("stopping the primary buffer", static_cast<std::uint8_t>(code));
    }
    if (state.saved_primary_volume) {
        if (auto code = ps::set_volume(state.output_buffer, *state.saved_primary_volume); code != ps::Code::Done) {
            log_failed("putting back the primary volume", static_cast<std::uint8_t>(code));
        }
        state.saved_primary_volume.reset();
    }
    ps::release(state.output_buffer);
    state.output_buffer = 0;
}

Status reopen_sound(AudioThreadState& state, const std::atomic<std::uint32_t>& window_focus, std::uint32_t word) {
    device_game_line("SAM:", false);
    device_game_line(fmt::format("{:08X}", word));
    ZELK_TRY(stop_and_release_streams(state));
    ZELK_TRY(stop_all_voices(state));
    ZELK_TRY(reset_output(state, state.device.flags.load()));
    release_primary_buffer(state);
    // Stored only after the teardown, since reset_output above must see the mode the old output
    // ran in.
    state.device.flags.store(word);
    state.pool.channel_limit = (word & modes::sixteen_channels) != 0 ? 16 : 8;
    // Only a change in these four bits restarts the device: from 0x1000 to 0x2000 does, from
    // 0x1000 to 0x1020 just rebuilds the primary buffer.
    if ((word & 0xF000) != (state.last_opened_modes & 0xF000)) {
        close_device(state);
        ZELK_TRY(open_sound(state, window_focus));
    }
    ZELK_TRY(set_up_primary_buffer(state));
    if (state.output_buffer != 0) {
        ZELK_TRY(set_up_output(state, state.device.flags.load()));
        if (auto code = ps::play(state.output_buffer, true); code != ps::Code::Done) {
            log_failed("playing the primary buffer", static_cast<std::uint8_t>(code));
        }
        // Keeps the word asked for, not the one set_up_output may have stored in the flags, so the
        // next request is compared with this request.
        state.last_opened_modes = word;
        device_game_line("SAM: OK");
    } else {
        // After a failure, 0 makes the next word with any of those four bits set open the device
        // again.
        state.last_opened_modes = 0;
        device_game_line("SAM: FAIL");
    }
    sound_reopened().store(1);
    return ok();
}

}  // namespace zelk::audio
