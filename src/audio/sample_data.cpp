/*
 * Reads sound files into a work buffer, converts samples in place and keeps the data of the voices
 * in a store addressed by ids. load_sample looks up a sample's file and has read_wav parse it,
 * which leaves the facts in a WavInfo and an entry in the store that points into the work buffer.
 * The store's lock comes before a buffer's lock wherever both are held. Separately, each sample
 * has a set of published facts under a lock of its own, from which the length of a sound is worked
 * out.
 */
#include "audio/sample_data.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "audio/thread_state.hpp"
#include "error_dialog/notices.hpp"
#include "files/open/open_files.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::audio {
namespace {

constexpr std::string_view past_work_buffer = "a sample file read past the work buffer";
constexpr std::string_view no_playable = "the file holds no sample the mixer can play";
constexpr std::uint16_t bad_sound_notice = 0x20FB;

// Copied byte by byte because a chunk can start at an odd offset, where a direct 32-bit read would
// be misaligned. The caller has to check the range first.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// The last path component of a game path, for the log and the notice.
std::string last_component(std::string_view name) {
    const std::size_t slash = name.find_last_of("\\/");
    return strings::from_windows_1252(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void cannot_be_used(std::string_view name, std::string_view why) {
    const std::string shown = last_component(name);
    logfile::write_program_line(fmt::format("audio: the sound {} cannot be used: {}", shown, why));
    error_dialog::notice_once(shown, bad_sound_notice, shown);
}

// The entry's data, under the locks its caller holds.
Result<std::span<std::uint8_t>> entry_bytes(AudioThreadState& state, SampleDataEntry& entry) {
    if (auto* own = std::get_if<std::vector<std::uint8_t>>(&entry)) return std::span<std::uint8_t>(*own);
    const BufferReference reference = std::get<BufferReference>(entry);
    std::vector<std::uint8_t>& bytes = state.sample_buffers[reference.buffer].bytes;
    if (reference.offset > bytes.size()) return Error::bad_input("a sample's data past its buffer");
    // A reference carries an offset and no length, so the span runs to the end of the whole
    // buffer. Callers have to hold themselves to the sample's byte count, as own_data does.
    return std::span<std::uint8_t>(bytes).subspan(reference.offset);
}

}  // namespace

std::uint32_t add_sample_data(AudioThreadState& state, SampleDataEntry entry) {
    std::lock_guard hold(state.sample_data.lock);
    state.sample_data.entries.push_back(std::move(entry));
    // The id is the count after the append: the first entry gets 1, which leaves 0 free to mean no
    // data.
    return static_cast<std::uint32_t>(state.sample_data.entries.size());
}

// The work runs with the store's lock held, and with the buffer's lock too when the entry is a
// reference. It must not call add_sample_data or another function here that takes the store's
// lock, and must not keep the span after it returns.
Status with_sample_data(AudioThreadState& state, std::uint32_t id,
                        const std::function<Status(std::span<std::uint8_t>)>& work) {
    std::lock_guard hold(state.sample_data.lock);
    if (id == 0 || id > state.sample_data.entries.size()) return Error::bad_input("a sample data id that names nothing");
    SampleDataEntry& entry = state.sample_data.entries[id - 1];
    std::unique_lock<std::mutex> buffer_lock;
    if (auto* reference = std::get_if<BufferReference>(&entry)) {
        buffer_lock = std::unique_lock(state.sample_buffers[reference->buffer].lock);
    }
    const std::span<std::uint8_t> bytes = ZELK_TRY(entry_bytes(state, entry));
    return work(bytes);
}

Result<std::vector<std::uint8_t>> copy_sample_data(AudioThreadState& state, std::uint32_t id, std::size_t from,
                                                   std::size_t to) {
    std::vector<std::uint8_t> copy;
    ZELK_TRY(with_sample_data(state, id, [&](std::span<std::uint8_t> bytes) -> Status {
        // The range is from up to but not including to; equal ends give an empty copy.
        if (from > to || to > bytes.size()) return Error::bad_input("a voice's sound past its memory");
        copy.assign(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
        return ok();
    }));
    return copy;
}

Result<std::uint32_t> sample_data_offset(AudioThreadState& state, std::uint32_t id) {
    std::lock_guard hold(state.sample_data.lock);
    if (id == 0 || id > state.sample_data.entries.size()) return Error::bad_input("a sample data id that names nothing");
    const auto* reference = std::get_if<BufferReference>(&state.sample_data.entries[id - 1]);
    // Data in a block of its own starts at the block's first byte, hence 0.
    return reference != nullptr ? reference->offset : 0u;
}

// Ids given out before this name nothing afterwards, and numbering starts at 1 again, so an old id
// that is still kept could later name another sound.
void empty_sample_data(AudioThreadState& state) {
    std::lock_guard hold(state.sample_data.lock);
    state.sample_data.entries.clear();
}

// A file that ends before its headers do comes back as an error, while a missing, unreadable or
// unsuitable one comes back as an outcome. The info is filled in on the way to WavOutcome::Read
// and is not touched in the other cases.
Result<WavOutcome> read_wav(AudioThreadState& state, std::string_view name, int buffer, std::size_t wanted,
                            WavInfo& info) {
    SharedSampleBuffer& shared = state.sample_buffers[buffer];
    std::size_t read = 0;
    {
        std::lock_guard hold(shared.lock);
        if (shared.bytes.size() < wanted) return Error::bad_input("a sample buffer smaller than its size");
        auto loaded = files::load_into(name, std::span<std::uint8_t>(shared.bytes.data(), wanted));
        if (!loaded.ok()) return loaded.error();
        if (!loaded->opened) return WavOutcome::Missing;
        if (!loaded->ok) return WavOutcome::Unreadable;
        read = loaded->count;
    }
    std::unique_lock hold(shared.lock);
    const std::vector<std::uint8_t>& bytes = shared.bytes;
    // These values stand for data without a format chunk. A file that is not RIFF with WAVE is
    // taken as raw 16-bit mono at 22050 Hz from its first byte.
    std::uint32_t rate = 22050, bits = 16, channels = 1;
    std::size_t offset = 0;
    std::int64_t left = static_cast<std::int64_t>(read);
    if (read <= 3) return Error::bad_input(std::string(past_work_buffer));
    const bool riff = std::memcmp(bytes.data(), "RIFF", 4) == 0;
    if (riff && read < 12) return Error::bad_input(std::string(past_work_buffer));
    if (riff && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        left -= 12;
        std::size_t chunk = 12;
        while (true) {
            // The chunk's eight header bytes have to lie inside what was read before its size is
            // looked at, since the buffer can still hold an earlier file behind that point.
            if (chunk + 8 > read) return Error::bad_input(std::string(past_work_buffer));
            const std::uint32_t size = u32_at(bytes, chunk + 4);
            if (left < 9) return WavOutcome::NoPlayableSample;
            left -= 8;
            if (std::memcmp(bytes.data() + chunk, "data", 4) == 0) {
                offset = chunk + 8;
                // The size in the file is cut to the bytes that are there. For a file of 1044
                // bytes with a 16-byte format chunk, left goes 1032, 1008, 1000, and the data
                // starts at byte 44.
                left = std::min<std::int64_t>(size, left);
                break;
            }
            if (std::memcmp(bytes.data() + chunk, "fmt ", 4) == 0) {
                // A format chunk of 12 bytes has a 16-bit rate and its bits field at byte 18 from
                // the chunk's start, so 20 bytes are needed. The usual layout has a 32-bit rate
                // and the bits at byte 22, so 24 are needed.
                const std::size_t last = chunk + (size == 12 ? 20 : 24);
                if (last > read) return Error::bad_input(std::string(past_work_buffer));
                // Format tag 1 is plain PCM; compressed data is turned away here.
                if (u16_at(bytes, chunk + 8) != 1) return WavOutcome::NoPlayableSample;
                channels = u16_at(bytes, chunk + 10);
                rate = size == 12 ? u16_at(bytes, chunk + 12) : u32_at(bytes, chunk + 12);
                bits = u16_at(bytes, chunk + (size == 12 ? 18 : 22));
            }
            // Signed 64-bit arithmetic lets an oversized chunk take the rest below 0, which ends
            // the search instead of wrapping round.
            left -= size;
            chunk += 8 + static_cast<std::size_t>(size);
            if (left <= 0) return WavOutcome::NoPlayableSample;
        }
    }
    // Rounded down to a multiple of 4, the largest frame size here (16-bit stereo), so the data
    // ends on a whole frame in every accepted format: 1003 bytes become 1000.
    const std::uint32_t length = static_cast<std::uint32_t>(std::max<std::int64_t>(left, 0)) & ~3u;
    if (length < 4 || length > 0x10000000u || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)) {
        return WavOutcome::NoPlayableSample;
    }
    info.format = (bits == 8 ? format_flags::bits_8 : format_flags::bits_16) |
                  (channels == 1 ? format_flags::mono : format_flags::stereo);
    info.block_align = channels * bits / 8;
    info.rate = std::clamp<std::uint32_t>(rate, 100, 200000);
    // 1000 bytes of 16-bit stereo have a block of 4 and give 250 frames.
    info.frames = length / info.block_align;
    info.bytes = length;
    info.channels = channels;
    info.bits = bits;
    // The store's lock comes before a buffer's: the buffer's goes back first.
    hold.unlock();
    // The sound is not copied: the entry points into the work buffer and holds this sound until
    // the next read into that buffer. own_data makes the lasting copy.
    info.data_id = add_sample_data(state, BufferReference{buffer, static_cast<std::uint32_t>(offset)});
    return WavOutcome::Read;
}

// False means that there is nothing to play and is not an error. A sample without a name gives it
// silently, a missing file adds a log line, and a file that cannot be used adds a log line and a
// notice.
Result<bool> load_sample(AudioThreadState& state, std::size_t sample) {
    if (sample >= sample_count) host_hooks::report_refused(voices_area, "a sound inside the records");
    const std::uint32_t key = state.shared.name_keys[sample].load();
    if (key == 0) return false;
    const std::string name(ZELK_TRY(sample_name(state.shared.names_store, key)));
    // The size is read in a scope of its own, so the lock is free again when read_wav takes it.
    const std::size_t memory = [&] {
        std::lock_guard hold(state.sample_buffers[0].lock);
        return state.sample_buffers[0].bytes.size();
    }();
    auto outcome = read_wav(state, name, 0, memory, state.wav);
    // A broken file is reported and then treated like a sample without sound, so one bad file does
    // not end the caller's work with an error.
    if (!outcome.ok()) {
        cannot_be_used(name, outcome.error().text);
        return false;
    }
    switch (*outcome) {
        case WavOutcome::Read:
            return true;
        case WavOutcome::Missing:
            logfile::write_program_line(fmt::format("audio: the sound {} is not there", last_component(name)));
            return false;
        case WavOutcome::Unreadable:
        case WavOutcome::NoPlayableSample:
            cannot_be_used(name, no_playable);
            return false;
    }
    return false;
}

// Works in place in three steps: amplify, halve the rate as often as needed, then cut to 8 bits.
// Amplifying and averaging thus still happen at the data's full width. The description is brought
// up to date along with the bytes.
Status prepare_sample_data(DataDescription& data, std::uint32_t target, std::span<std::uint8_t> bytes) {
    using namespace format_flags;
    const bool stereo_data = (data.format & stereo) != 0;
    const bool eight = (data.format & bits_8) != 0;
    const std::uint64_t samples = std::uint64_t{data.frames} * (stereo_data ? 2 : 1);
    const Error zero_count = Error::bad_input("a count of 0 for one of the sample's loops");
    if (data.amplification != 64 && samples == 0) return zero_count;
    if (data.bytes > bytes.size()) return Error::bad_input("a sample prepared past its data");
    // The dry run: how many halvings reach the target's rate shift.
    const bool halving = (target & 3) != 0 && data.rate >= 200;
    std::uint32_t shift = data.format & format_flags::shift, frames = data.frames, length = data.bytes;
    int passes = 0;
    // Going from shift 0 to 2 with 1000 frames in 2000 bytes counts 500 and 1000, then 250 and
    // 500, so two passes. Data of 7 bytes or less is not halved further. A count that would reach
    // 0 is refused here, before a byte has changed.
    while (halving && shift < (target & format_flags::shift) && length > 7) {
        if (frames < 2) return zero_count;
        frames /= 2;
        length /= 2;
        ++shift;
        ++passes;
    }
    // Uses the length after the halvings, so very short data stays at 16 bits.
    const bool to_eight = (target & bits_8) != 0 && !eight && length >= 8;
    if (to_eight && samples == 0) return zero_count;
    const std::uint32_t a = data.amplification;
    // 64 is a gain of 1 and would change nothing. With 128 a 16-bit sample of 20000 becomes 40000
    // and is held at 32767.
    if (a != 64) {
        for (std::size_t k = 0; k < data.bytes; k += eight ? 1 : 2) {
            if (eight) {
                // 8-bit samples are moved to a middle of 0 for the product and back afterwards;
                // without that the silent value 128 would be amplified too.
                const std::int32_t v = std::clamp((static_cast<std::int32_t>(a) * (bytes[k] - 128)) >> 6, -128, 127);
                bytes[k] = static_cast<std::uint8_t>(v + 128);
            } else if (k + 1 < data.bytes) {
                std::int16_t s;
                std::memcpy(&s, &bytes[k], 2);
                const std::int16_t v = static_cast<std::int16_t>(std::clamp((static_cast<std::int32_t>(a) * s) >> 6, -32768, 32767));
                std::memcpy(&bytes[k], &v, 2);
            }
        }
    }
    const std::uint32_t sample_bytes = eight ? 1 : 2, sides = stereo_data ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // An odd last frame is dropped: 5 frames give 2.
        const std::uint32_t out_frames = data.frames / 2;
        for (std::uint32_t f = 0; f < out_frames; ++f) {
            for (std::uint32_t side = 0; side < sides; ++side) {
                // Two neighbouring frames of the same side are averaged into one. In 16-bit
                // stereo, the left side of output frame 1 is made from bytes 8 and 12 and written
                // at byte 4. The output never gets ahead of the input, so no frame is overwritten
                // before it is read.
                const std::size_t at0 = (2 * f * sides + side) * sample_bytes, at1 = at0 + sides * sample_bytes;
                const std::size_t out = (f * sides + side) * sample_bytes;
                if (at1 + sample_bytes > bytes.size()) return Error::bad_input("a sample prepared past its data");
                if (eight) {
                    bytes[out] = static_cast<std::uint8_t>((bytes[at0] + bytes[at1]) >> 1);
                } else {
                    std::int16_t s0, s1;
                    std::memcpy(&s0, &bytes[at0], 2);
                    std::memcpy(&s1, &bytes[at1], 2);
                    const std::int16_t v = static_cast<std::int16_t>((s0 + s1) >> 1);
                    std::memcpy(&bytes[out], &v, 2);
                }
            }
        }
        data.frames = out_frames;
        data.bytes /= 2;
        // The shift records the halving while data.rate stays the file's rate. buffer_format and
        // sound_length_ms shift the rate by it, so 22050 with a shift of 1 is played and timed as
        // 11025.
        data.format = (data.format & ~format_flags::shift) | ((data.format & format_flags::shift) + 1);
    }
    if (to_eight) {
        for (std::size_t k = 0; 2 * k + 1 < data.bytes; ++k) {
            // 0x1234 becomes 0x92, and -1 (0xFFFF) becomes 0x7F, just below the middle.
            bytes[k] = static_cast<std::uint8_t>(bytes[2 * k + 1] + 128);  // the high byte, made unsigned
        }
        // Replaces the sample size alone; the channel bits and the shift stay.
        data.format = (data.format & ~0xF0u) | bits_8;
        data.bytes /= 2;
    }
    return ok();
}

void publish_sample_facts(AudioShared& shared, std::size_t sample, std::uint32_t rate, std::uint32_t format,
                          std::uint32_t frames) {
    SampleFacts& facts = shared.facts[sample];
    // One lock over all four values, so that a reader does not see the rate of one load with the
    // frame count of another.
    std::lock_guard hold(facts.lock);
    facts.known = 1;
    facts.rate = rate;
    facts.format = format;
    facts.frames = frames;
}

void clear_sample_facts(AudioShared& shared) {
    for (SampleFacts& facts : shared.facts) {
        std::lock_guard hold(facts.lock);
        facts.known = facts.rate = facts.format = facts.frames = 0;
    }
}

// Gives nothing for a record without voices or for a sample whose facts are not published. Kind,
// volume and rate come from the record, and the facts describe the prepared data.
std::optional<LoadedRecord> sample_records(const AudioShared& shared, const SampleRecord& record) {
    if (record.first_voice == 0) return std::nullopt;
    if (record.sound < 0 || static_cast<std::size_t>(record.sound) >= sample_count) {
        host_hooks::report_refused(voices_area, "a sound number past the sample records");
    }
    const SampleFacts& facts = shared.facts[static_cast<std::size_t>(record.sound)];
    std::lock_guard hold(facts.lock);
    if (facts.known == 0) return std::nullopt;
    return LoadedRecord{record.kind, record.volume, record.rate, facts.rate, facts.format, facts.frames};
}

// No record gives a length of 0, and a looping sound gives the largest signed 32-bit value, which
// is also the cap for very long sounds.
Result<std::uint32_t> sound_length_ms(const std::optional<LoadedRecord>& record, std::int32_t rate) {
    if (!record) return 0u;
    if (record->kind == static_cast<std::int32_t>(SoundKind::Looping)) return 2147483647u;
    // The rate is chosen in two steps: no_volume as the argument means the record's rate, and
    // own_loaded_rate from either source means the rate of the loaded data.
    std::int32_t asked = rate == no_volume ? record->rate : rate;
    std::int64_t hz = asked == own_loaded_rate ? record->data_rate : asked;
    // The frame count is the one after the halvings, so the rate has to be shifted as well: 22050
    // frames at 22050 Hz with a shift of 1 last 2000 ms.
    hz = std::clamp<std::int64_t>(hz, 100, 200000) >> (record->format & format_flags::shift);
    if (hz == 0) return Error::bad_input("a rate the shift makes 0: the original divides by it");
    // In 64 bits, so that a long file's length does not wrap.
    const std::uint64_t ms = std::uint64_t{record->frames} * 1000 / static_cast<std::uint64_t>(hz);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, 2147483647u));
}

// Channel bits or size bits that match neither known value are a fatal error, because no buffer
// can be described from them.
Result<OutputFormat> buffer_format(std::uint32_t format, std::uint32_t rate) {
    OutputFormat out;
    switch (format & 0xF00) {
        case format_flags::mono:
            out.channels = 1;
            break;
        case format_flags::stereo:
            out.channels = 2;
            break;
        default:
            return Error::fatal(unknown_channels_code, "");
    }
    switch (format & 0xF0) {
        case format_flags::bits_8:
            out.bits = 8;
            break;
        case format_flags::bits_16:
            out.bits = 16;
            break;
        default:
            return Error::fatal(unknown_size_code, "");
    }
    // At 44100 Hz with a shift of 1, 16-bit stereo gives 22050 Hz, a block of 4 and 88200 bytes a
    // second.
    out.rate = rate >> (format & format_flags::shift);
    out.block = out.channels * out.bits / 8;
    out.bytes_per_second = out.rate * out.block;
    return out;
}

}  // namespace zelk::audio
