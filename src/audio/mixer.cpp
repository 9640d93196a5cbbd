/*
 * Moves the software mix forward by as much as the device has played since the last turn. A turn
 * checks the voice lists, updates the channels, frees the stopping voices, mixes from copies of
 * the channels, writes the advanced positions back and puts the result into the output ring. The
 * play and write positions in state.mix carry over from turn to turn. An error ends the turn where
 * it is found, so the checks stand before the steps that change state.
 */
#include "audio/mixer.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/thread_state.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

// A channel's values as the mix works on them. The mix moves the copy forward, and mixer_turn
// writes it back after add_channels succeeded, so a failed mix leaves the channels' positions as
// they were.
struct ChannelSnapshot {
    SoundKind play_kind;
    std::uint32_t format, frames, position, fraction, step, step_fraction;
    std::int32_t left, right;
    bool active;
    std::uint32_t data_id;
};

// Runs before anything is changed, so a turn refused here leaves voices and channels as they were.
Status check_lists(AudioThreadState& state) {
    const std::vector<std::uint32_t> playing = ZELK_TRY(list_voices(state, state.pool.playing));
    for (std::uint32_t id : playing) {
        const Voice& voice = voice_at(state, id);
        if (voice.channel == 0) return Error::bad_input("a playing voice without its channel");
        if (state.pool.mixing_rate == 0 && voice.rate_changed == 1) {
            return Error::bad_input("no mixing rate (the original divides by 0)");
        }
        // A sound that does not loop has its channel's in-use byte cleared when its frames run
        // out. Looping voices are exempt because the mix never ends them.
        if ((voice.volume_changed || voice.pan_changed) && voice.kind != SoundKind::Looping &&
            channel_at(state, voice.channel).in_use != 1) {
            return Error::bad_input("a changed volume or pan on a voice that ended (the original writes through the pan)");
        }
    }
    // The stopping list is walked for its error alone; the ids are not used.
    ZELK_TRY(list_voices(state, state.pool.stopping));
    return ok();
}

// Frees every voice on the stopping list together with its channel. The voices end up free,
// unlinked, without a channel and with all three change marks set, as fill_buffer leaves a new
// one.
void dissolve_stopping(AudioThreadState& state) {
    for (std::uint32_t id = state.pool.stopping, walked = 0; id != 0 && walked <= VOICES; ++walked) {
        Voice& voice = voice_at(state, id);
        // The next id is read first because the link is cleared below.
        const std::uint32_t next = voice.next;
        voice.state = VoiceState::Free;
        voice.next = 0;
        voice.volume_changed = voice.pan_changed = voice.rate_changed = 1;
        if (voice.channel != 0) {
            channel_at(state, voice.channel).in_use = 0;
            voice.channel = 0;
        }
        id = next;
    }
    state.pool.stopping = 0;
}

// Adds every active snapshot's frames into the accumulator; gives the first read error.
Status add_channels(AudioThreadState& state, std::vector<ChannelSnapshot>& snapshots, std::uint32_t frames,
                    MixAccumulator& sums) {
    if (snapshots.empty()) return Error::bad_input("no channels (the original's count runs 2^32 times)");
    if (frames > mix_frames) return Error::bad_input("more frames than the mix buffer holds");
    const bool any_active = std::any_of(snapshots.begin(), snapshots.end(), [](const auto& s) { return s.active; });
    if (frames == 0) {
        if (any_active) return Error::bad_input("no frames to mix (the original's count runs 2^32 times)");
        return ok();
    }
    // The store's lock is taken before the buffers' locks, the same order as in with_sample_data;
    // the reverse order could deadlock with another thread. They are held through the whole mix
    // because the spans below point straight into the guarded memory.
    std::lock_guard store(state.sample_data.lock);
    std::lock_guard memory(state.sample_buffers[0].lock);
    std::lock_guard header(state.sample_buffers[1].lock);
    for (std::uint32_t i = 0; i < frames; ++i) sums[i] = {0, 0};
    std::string error;
    for (ChannelSnapshot& snapshot : snapshots) {
        if (!snapshot.active) continue;
        if (snapshot.data_id == 0 || snapshot.data_id > state.sample_data.entries.size()) {
            return Error::bad_input("a sample data id that names nothing");
        }
        std::span<const std::uint8_t> data;
        // Ids count from 1, so id 1 is entry 0 and id 0 names nothing.
        const SampleDataEntry& entry = state.sample_data.entries[snapshot.data_id - 1];
        if (const auto* own = std::get_if<std::vector<std::uint8_t>>(&entry)) {
            data = *own;
        } else {
            const BufferReference reference = std::get<BufferReference>(entry);
            const std::vector<std::uint8_t>& bytes = state.sample_buffers[reference.buffer].bytes;
            if (reference.offset > bytes.size()) return Error::bad_input("a sample's data past its buffer");
            data = std::span<const std::uint8_t>(bytes).subspan(reference.offset);
        }
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto [l, r] = read_sample_frame(snapshot.format, snapshot.position, data, error);
            if (snapshot.fraction != 0) {
                // The second frame for the interpolation. At the last frame a looping sound blends
                // into its frame 0, and any other sound uses its last frame again, so the blend
                // does not reach past the end.
                const std::uint32_t next = snapshot.position + 1 < snapshot.frames ? snapshot.position + 1
                                           : snapshot.play_kind == SoundKind::Looping ? 0
                                                                                      : snapshot.position;
                auto [l2, r2] = read_sample_frame(snapshot.format, next, data, error);
                // The fraction counts in parts of 2^32. Between 100 and 200 a fraction of
                // 0x80000000 adds 50 and gives 150. The product needs 64 bits, as a difference of
                // two 16-bit values times the fraction does not fit in 32.
                l += static_cast<std::int32_t>((static_cast<std::int64_t>(l2 - l) * snapshot.fraction) >> 32);
                r += static_cast<std::int32_t>((static_cast<std::int64_t>(r2 - r) * snapshot.fraction) >> 32);
            }
            // The sums are added as unsigned, so a sum that is too large wraps instead of being
            // undefined signed overflow.
            sums[i][0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums[i][0]) +
                                                   static_cast<std::uint32_t>(l) * static_cast<std::uint32_t>(snapshot.left));
            sums[i][1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums[i][1]) +
                                                   static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(snapshot.right));
            // The fractions are added in 64 bits to keep the carry: 0xC0000000 plus 0x80000000
            // leaves 0x40000000 and moves the position one frame further than the whole step.
            const std::uint64_t fraction = std::uint64_t{snapshot.fraction} + snapshot.step_fraction;
            snapshot.fraction = static_cast<std::uint32_t>(fraction);
            snapshot.position += snapshot.step + static_cast<std::uint32_t>(fraction >> 32);
            if (snapshot.position >= snapshot.frames) {
                if (snapshot.play_kind == SoundKind::Looping) {
                    // The loop restarts at frame 0 whatever the overshoot: with 100 frames,
                    // position 99 and a step of 3 the sum 102 becomes 0. The fraction is kept.
                    snapshot.position = 0;
                } else {
                    snapshot.active = false;
                    break;
                }
            }
        }
    }
    // A read past the data does not stop the mixing; it is noted and returned once all channels
    // are added. mixer_turn then neither writes positions back nor touches the output.
    if (!error.empty()) return Error::bad_input(error);
    return ok();
}

// Writes the first frames of the mix into the output buffer: at the offset, and the rest at its start.
Status write_output(AudioThreadState& state, const MixAccumulator& sums, std::uint32_t offset, std::uint32_t first,
                    std::uint32_t second) {
    // At least 1, so that an output format without a block size does not divide by 0.
    const std::uint32_t block = std::max<std::uint32_t>(state.output_format.block, 1);
    const std::uint32_t first_frames = first / block, second_frames = second / block;
    if (first_frames + second_frames > mix_frames) return Error::bad_input("more frames than the mix buffer holds");
    const std::optional<std::uint32_t> length = ps::size(state.output_buffer);
    // The first part has to end inside the buffer, and the second has to end at or before the
    // offset, or it would overwrite the first. The offset is compared with the length before it is
    // subtracted, so the unsigned difference cannot wrap.
    if (!length || offset > *length || first > *length - offset || second > offset) {
        return Error::bad_input("a part that is not the buffer's");
    }
    const ps::Code one = ps::write_block(state.output_buffer, offset, first_frames * block,
                                         [&](std::span<std::uint8_t> out) { convert_mix(sums, block, out, 0); });
    // The second part goes on in the accumulator where the first one stopped, at frame
    // first_frames.
    const ps::Code two = ps::write_block(state.output_buffer, 0, second_frames * block,
                                         [&](std::span<std::uint8_t> out) { convert_mix(sums, block, out, first_frames); });
    if (one != ps::Code::Done || two != ps::Code::Done) return Error::bad_input("a part that is not the buffer's");
    return ok();
}

}  // namespace

// Byte positions are computed in 64 bits, so a large frame number cannot wrap back into the data.
// In 16-bit stereo, frame 3 has its left side at byte 12 and its right side at byte 14. Mono data
// gives the same value for both sides.
std::array<std::int32_t, 2> read_sample_frame(std::uint32_t format, std::uint64_t p, std::span<const std::uint8_t> data,
                                              std::string& error) {
    const bool eight = (format & 0x10) != 0, stereo = (format & 0x200) != 0;
    auto byte = [&](std::uint64_t at) -> std::int32_t {
        if (at >= data.size()) {
            error = "a channel read past its sample data";
            return eight ? 0 : -1;  // marks the byte as missing
        }
        return data[at];
    };
    auto sample = [&](std::uint64_t at) -> std::int32_t {
        if (eight) {
            const std::int32_t b = byte(at);
            return at < data.size() ? b - 128 : -128;
        }
        const std::int32_t low = byte(at), high = byte(at + 1);
        // The low byte comes first: 0x34, 0x12 is 0x1234, and 0xFF, 0xFF is -1. A missing byte
        // counts as 0.
        const std::uint16_t word = static_cast<std::uint16_t>((low < 0 ? 0 : low) | (high < 0 ? 0 : high) << 8);
        return static_cast<std::int16_t>(word);
    };
    const std::uint64_t width = eight ? 1 : 2;
    if (!stereo) {
        const std::int32_t v = sample(p * width);
        return {v, v};
    }
    return {sample(2 * p * width), sample(2 * p * width + width)};
}

void convert_mix(const MixAccumulator& sums, std::uint32_t block, std::span<std::uint8_t> out, std::size_t first_frame) {
    const std::size_t frames = out.size() / block;
    for (std::size_t k = 0; k < frames; ++k) {
        const auto& sum = sums[first_frame + k];
        std::uint8_t* at = out.data() + k * block;
        if (block == 4) {
            // Both sides are held to the 16-bit range (a right side that did not fit used to end the game).
            for (int side = 0; side < 2; ++side) {
                // A shift of 14 makes a channel level of 16384 the neutral one: a sample of 1000
                // gives a sum of 16384000 and comes out as 1000 again. The clamp comes before the
                // narrowing, so loud sums stop at the limit instead of changing sign.
                const std::int16_t v = static_cast<std::int16_t>(std::clamp(sum[side] >> 14, -32768, 32767));
                std::memcpy(at + 2 * side, &v, 2);
            }
        } else if (block == 2) {
            // A block of 2 is written as two 8-bit sides. Unsigned 8-bit sound has its middle at
            // 128, so a sum of 0 is written as 128.
            for (int side = 0; side < 2; ++side) at[side] = static_cast<std::uint8_t>(std::clamp(sum[side] >> 14, -128, 127) + 128);
        } else {
            // One 8-bit side from both: the sums are added in 64 bits, since two 32-bit values can
            // overflow, and the extra bit of shift halves them into their average.
            const std::int64_t both = (std::int64_t{sum[0]} + sum[1]) >> 15;
            at[0] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(both, -128, 127) + 128);
        }
    }
}

Status mixer_turn(AudioThreadState& state) {
    ZELK_TRY(check_lists(state));
    update_channels(state, true);
    dissolve_stopping(state);
    SoftwareMix& mix = state.mix;
    // The regular ends of a turn go through here, so the second update_channels also runs when
    // there is no output buffer, no play position or nothing played. Error returns skip it.
    auto finish = [&] {
        update_channels(state, false);
        return ok();
    };
    if (state.output_buffer == 0) return finish();
    const std::optional<std::uint32_t> play = ps::position(state.output_buffer);
    if (!play) return finish();
    const std::uint32_t ring = std::max<std::uint32_t>(mix.ring_bytes, 1);
    // The distance played since the last turn, around the ring. With a ring of 16000, a last
    // position of 15000 and a position of 1000 now, the difference of -14000 becomes 2000.
    std::int64_t consumed = static_cast<std::int64_t>(*play) - mix.last_play_position;
    if (consumed < 0) consumed += ring;
    mix.last_play_position = *play;
    if (consumed == 0) return finish();
    std::uint32_t bytes = static_cast<std::uint32_t>(consumed);
    // After a long gap one chunk is mixed at most, and writing starts again one chunk ahead of the
    // play position. With a ring of 16000, a chunk of 4000 and a play position of 15000 that is
    // 3000.
    if (bytes > mix.chunk) {
        bytes = mix.chunk;
        mix.write_position = (*play + mix.chunk) % ring;
    }
    const std::uint32_t frames = bytes >> mix.frame_shift;
    if (state.pool.channel_limit > mixer_channels) host_hooks::report_refused(voices_area, "a mixer channel id past the channels");
    std::vector<ChannelSnapshot> snapshots;
    // Idle channels are copied as well, so that the snapshot of channel id is found at index id -
    // 1 in the loop after the mix.
    for (std::uint32_t id = 1; id <= state.pool.channel_limit; ++id) {
        const MixerChannel& c = channel_at(state, id);
        snapshots.push_back({c.play_kind, c.format, c.frames, c.position, c.fraction, c.step, c.step_fraction, c.left,
                             c.right, c.in_use == 1, c.data_id});
    }
    static MixAccumulator sums{};  // the audio thread's only; 15,360 bytes kept off its stack
    ZELK_TRY(add_channels(state, snapshots, frames, sums));
    for (std::uint32_t id = 1; id <= state.pool.channel_limit; ++id) {
        MixerChannel& c = channel_at(state, id);
        if (c.in_use != 1) continue;
        const ChannelSnapshot& s = snapshots[id - 1];
        c.position = s.position;
        c.fraction = s.fraction;
        // This is where a sound that ran out during the mix gives up its in-use byte. The voice's
        // own state is not changed here.
        c.in_use = s.active ? 1 : 0;
    }
    if (const std::optional<std::uint32_t> length = ps::size(state.output_buffer)) {
        const std::uint32_t l = std::max<std::uint32_t>(*length, 1);
        const std::uint32_t offset = mix.write_position % l;
        bytes = std::min(bytes, l);
        // The part up to the end of the buffer; the rest goes to its start. With a length of
        // 16000, a write position of 15000 and 2000 bytes, 1000 go to 15000 and 1000 to 0.
        const std::uint32_t first = std::min(bytes, l - offset);
        mix.write_position = (mix.write_position + bytes) % ring;
        ZELK_TRY(write_output(state, sums, offset, first, bytes - first));
    }
    return finish();
}

// The voices' own channel fields are not touched, nor are the channels' positions and formats.
void reset_channels(AudioThreadState& state) {
    for (MixerChannel& channel : state.pool.channels) {
        channel.voice = 0;
        channel.in_use = 0;
    }
}

}  // namespace zelk::audio
