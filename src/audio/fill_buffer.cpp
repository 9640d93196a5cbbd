/*
 * Turns a voice of the pool into one that can be played. The facts of its data come from the
 * shared voice or from the last file read into state.wav, and the playing values come from the
 * sample's row. A voice with data of its own has that data converted in the work buffer and copied
 * into a new entry of the store. In own-buffer mode with an open device it then gets a platform
 * buffer. The order matters: the buffer is made from the size and format that the conversion
 * leaves, and the facts are published last for the same reason.
 */
#include "audio/fill_buffer.hpp"

#include <algorithm>

#include "audio/sample_data.hpp"
#include "audio/thread_state.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

// Links the voice after the last of the sample's chain unless it is in the chain already.
Status link_shared(AudioThreadState& state, std::size_t sample, Voice& voice, std::uint32_t id, std::uint32_t shared_id) {
    const std::uint32_t first = state.shared.first_voice[sample].load();
    if (first == 0) return Error::bad_input("a shared voice for a record without voices");
    std::uint32_t last = first;
    bool in_chain = first == id;
    // The count bounds the walk, so links that run in a circle end in an error instead of hanging
    // the audio thread.
    for (std::uint32_t walked = 0; !in_chain; ++walked) {
        if (walked > VOICES) return Error::bad_input("a record's voices without their end");
        const std::uint32_t next = voice_at(state, last).next_of_sample;
        if (next == 0) break;
        if (next == id) in_chain = true;
        last = next;
    }
    // The copied data id makes both voices name the same entry of the store; no sample bytes are
    // copied.
    const Voice& shared = voice_at(state, shared_id);
    voice.data_id = shared.data_id;
    voice.data_bytes = shared.data_bytes;
    voice.data_rate = shared.data_rate;
    voice.format = shared.format;
    voice.frames = shared.frames;
    voice.shared_from = shared_id;
    if (!in_chain) voice_at(state, last).next_of_sample = id;
    // A name key of 0 makes fill_buffer skip own_data for this voice. Otherwise data already
    // prepared for the shared voice would be amplified and halved a second time.
    voice.name_key = 0;
    voice.next_of_sample = 0;
    return ok();
}

// The output format the sample's data is prepared for.
std::uint32_t target_format(const SampleRecord& row, std::uint32_t flags) {
    // Keeping the low four bits alone drops the 8-bit flag, so prepare_sample_data leaves 16-bit
    // data at 16 bits. The rate class is not looked at for this sound.
    if (row.sound == 452) return flags & 0xF;  // never made 8-bit
    std::uint32_t target = flags;
    const std::uint32_t shift = flags & 0xF;
    // The rate class sets a least shift: 1 for classes 1 and 2, 2 for class 3. With class 3 a
    // device shift of 0 becomes 2, while a device shift of 3 stays 3.
    if ((row.rate_class == 1 || row.rate_class == 2) && shift == 0) target = (target & ~0xFu) | 1;
    if (row.rate_class == 3 && shift <= 1) target = (target & ~0xFu) | 2;
    return target;
}

// Prepares the voice's own data for the target and moves it into a block of its own.
Status own_data(AudioThreadState& state, Voice& voice, std::uint32_t target) {
    // The conversion works on this copy of the facts; the voice takes the new ones over after it
    // succeeded.
    DataDescription data{voice.data_bytes, voice.format, voice.frames, voice.amplification, voice.data_rate};
    ZELK_TRY(with_sample_data(state, voice.data_id, [&](std::span<std::uint8_t> bytes) -> Status {
        if (bytes.size() < voice.data_bytes) return Error::bad_input("a sample longer than its memory");
        return prepare_sample_data(data, target, bytes);
    }));
    voice.data_bytes = data.bytes;
    voice.format = data.format;
    voice.frames = data.frames;
    const std::size_t size = memory::block_capacity(voice.data_bytes);
    // The block starts as zeros, so whatever its capacity adds past the prepared data stays 0.
    std::vector<std::uint8_t> block(size, 0);
    const std::vector<std::uint8_t> prepared = ZELK_TRY(copy_sample_data(state, voice.data_id, 0, voice.data_bytes));
    std::copy(prepared.begin(), prepared.end(), block.begin());
    state.memory_bytes += static_cast<std::uint32_t>(size);
    // From here the voice no longer depends on the work buffer, which the next file read
    // overwrites. The earlier entry stays in the store, since entries are only appended.
    voice.data_id = add_sample_data(state, std::move(block));
    return ok();
}

// The voice's own platform buffer, or a second one on the shared voice's data.
Status make_buffer(AudioThreadState& state, Voice& voice) {
    // The product is what is bounded: a scale of 64 with a volume of 64 gives 4096 and passes,
    // with a volume of 65 it gives 4160 and is refused.
    if (voice.volume_scale * voice.volume > 4159 || voice.pan < -64 || voice.pan > 64) {
        return Error::bad_input("a volume or pan past the volume table");
    }
    std::optional<std::uint32_t> handle;
    if (voice.shared_from != 0 && voice_at(state, voice.shared_from).buffer != 0) {
        handle = ps::duplicate(voice_at(state, voice.shared_from).buffer);
    }
    if (!handle) {
        const OutputFormat format = ZELK_TRY(buffer_format(voice.format, voice.data_rate));
        handle = ps::create_buffer(voice.data_bytes, format.platform());
    }
    voice.buffer = *handle;
    ZELK_TRY(voice_buffer_op(voice, BufferOp::Volume));
    ZELK_TRY(voice_buffer_op(voice, BufferOp::Pan));
    ZELK_TRY(voice_buffer_op(voice, BufferOp::Rate));
    if (voice.shared_from != 0) return ok();
    const std::optional<std::uint32_t> length = ps::size(voice.buffer);
    if (!length) return ok();
    const std::size_t bytes = std::min<std::size_t>(voice.data_bytes, std::max<std::uint32_t>(*length, 1));
    // The bytes are copied out first, so the store's lock is not held while the platform buffer is
    // written.
    const std::vector<std::uint8_t> data = ZELK_TRY(copy_sample_data(state, voice.data_id, 0, bytes));
    const ps::Code written = ps::write_block(voice.buffer, 0, data.size(), [&](std::span<std::uint8_t> into) {
        std::copy(data.begin(), data.end(), into.begin());
    });
    if (written != ps::Code::Done) return Error::bad_input("a part that is not the buffer's");
    return ok();
}

}  // namespace

Status fill_buffer(AudioThreadState& state, std::size_t sample, std::uint32_t id, std::uint32_t shared_id) {
    const SampleRecord row = sample_row(sample);
    if (row.kind < 0) host_hooks::report_refused(voices_area, "a sound inside the records");
    Voice& voice = voice_at(state, id);
    if (shared_id != 0) {
        voice_at(state, shared_id);  // refused past the pool
        ZELK_TRY(link_shared(state, sample, voice, id, shared_id));
    } else {
        voice.name_key = state.shared.name_keys[sample].load();
        voice.shared_from = 0;
        voice.next_of_sample = 0;
        // These facts belong to the latest read_wav into state.wav, so the sample has to be loaded
        // right before this call; another load in between would give the voice the wrong sound.
        const WavInfo& wav = state.wav;
        voice.data_id = wav.data_id;
        voice.data_bytes = wav.bytes;
        voice.data_rate = wav.rate;
        voice.format = wav.format;
        voice.frames = wav.frames;
    }
    const std::uint32_t group = row.group & 0xFF;
    // Groups 1 to 3 have a volume that can be set, at index group - 1; any other group gets the
    // fixed scale 64.
    voice.volume_scale =
        group == 0 || group == 255 || group > 3 ? 64u : static_cast<std::uint32_t>(state.shared.group_volumes[group - 1].load());
    voice.state = VoiceState::Free;
    voice.kind = static_cast<SoundKind>(row.kind);
    voice.sound = row.sound;
    voice.amplification = row.amplification;
    voice.priority = row.priority;
    voice.channel = voice.next = 0;
    voice.volume = row.volume;
    // The low byte is read as signed, so 0xC0 in the row becomes -64, the lowest pan make_buffer
    // accepts.
    voice.pan = static_cast<std::int8_t>(row.pan & 0xFF);
    voice.phase = 0;
    // The file's rate is taken unshifted; halvings are recorded in the format's shift and leave
    // data_rate alone.
    voice.rate = row.rate == own_loaded_rate ? voice.data_rate : static_cast<std::uint32_t>(row.rate);
    voice.ready = 0;
    voice.volume_changed = voice.pan_changed = voice.rate_changed = 1;
    const std::uint32_t flags = state.device.flags.load();
    voice.stray_mark = (flags & modes::own_buffers) == 0 ? 1 : 0;
    if (row.sound > 1274) return Error::bad_input("a sound of 0x1CD or more");
    const std::uint32_t target = target_format(row, flags);
    if (voice.data_id != 0 && voice.data_bytes != 0 && voice.name_key != 0) ZELK_TRY(own_data(state, voice, target));
    if ((flags & modes::own_buffers) != 0 && state.device_opened) ZELK_TRY(make_buffer(state, voice));
    // A sample can have several voices, and the first one speaks for it. The facts go out after
    // own_data, so readers see the halved frame count together with the shift that belongs to it.
    if (state.shared.first_voice[sample].load() == id) {
        publish_sample_facts(state.shared, sample, voice.data_rate, voice.format, voice.frames);
    }
    return ok();
}

}  // namespace zelk::audio
