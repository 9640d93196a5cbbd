// The sound layer's buffers and the mix of one callback.
#include "zelk/platform/sound/sound_buffers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::platform_sound {

std::string_view code_text(Code code) {
    switch (code) {
        case Code::NoDevice:
            return "no sound driver or device";
        case Code::NoBuffer:
            return "no such buffer";
        case Code::NotPrimary:
            return "not the primary buffer";
        case Code::BadFormat:
            return "unsupported format";
        case Code::OutsideBuffer:
            return "bytes outside the buffer";
        case Code::Done:
            break;
    }
    return "done";
}

namespace {

// Sample bytes shared by a buffer and its duplicates. The layer lock is taken before this one
// wherever both are held; the opposite order could deadlock. The vector keeps the length
// new_buffer gave it.
struct SampleBlock {
    std::mutex lock;
    std::vector<std::uint8_t> bytes;
};

struct Buffer {
    // Counted in frames, with a fraction, not in bytes; position() converts it.
    double position = 0.0;
    std::shared_ptr<SampleBlock> data;
    // In bytes, and not always the length of data: the primary buffer has a block of fixed length,
    // and others have at least 4 bytes.
    std::uint32_t size = 0;
    std::uint32_t channels = 2, bits = 16, rate = 22050;
    // Zero means the buffer plays at its own rate.
    std::uint32_t frequency = 0;
    // Both are in hundredths of a decibel. A positive pan quiets the left side, a negative one the
    // right.
    std::int32_t volume = 0, pan = 0;
    bool primary = false, playing = false, looping = false;

    // 16-bit stereo gives 2 * 16 / 8, which is 4. The result is at least 1 because callers divide
    // by it.
    std::uint32_t frame_bytes() const { return std::max<std::uint32_t>(channels * bits / 8, 1); }
};

enum class SetUp { No, Ready, ReadyWithPrimary };

// All the layer's shared state, guarded by lock. The functions below take the lock and then call
// ready() before they touch the rest.
struct LayerState {
    std::mutex lock;
    SetUp set_up = SetUp::No;
    std::uint32_t primary = 0;
    std::map<std::uint32_t, Buffer> buffers;
    std::uint32_t next_handle = 1;
    const std::atomic<std::uint32_t>* audible = nullptr;

    // Sets the state up on first use.
    void ready() {
        // Past the first call this returns at once; otherwise each call into the layer would drop
        // the buffers.
        if (set_up != SetUp::No) return;
        set_up = SetUp::Ready;
        primary = 0;
        buffers.clear();
        next_handle = 1;
    }
    Buffer* find(std::uint32_t handle) {
        auto at = buffers.find(handle);
        // The address holds until the entry is erased, as std::map does not move its nodes, so it
        // is used under the lock only.
        return at == buffers.end() ? nullptr : &at->second;
    }
    std::uint32_t take_handle() {
        const std::uint32_t handle = next_handle;
        // Once the counter has wrapped round to 0 the program stops, rather than hand out numbers
        // that may still be in use. Zero also means that there is no primary buffer.
        if (handle == 0) panic("handle numbers start at 1");
        ++next_handle;
        return handle;
    }
};

// Never destroyed: SDL's callback thread may still mix while the process exits.
LayerState& layer() {
    static LayerState* state = new LayerState;
    return *state;
}

// Set to 1 by the first mix that throws and not cleared again.
std::atomic<std::uint8_t> failed_mix{0};

std::uint32_t new_buffer(LayerState& state, std::uint32_t size, Format format, bool primary) {
    Buffer buffer;
    buffer.channels = format.channels;
    buffer.bits = format.bits;
    buffer.rate = format.rate;
    buffer.size = size;
    buffer.primary = primary;
    buffer.data = std::make_shared<SampleBlock>();
    // The primary's block does not depend on size, so set_primary_format can change size later
    // without a new block.
    const std::size_t bytes = primary ? primary_block_bytes : std::max<std::uint32_t>(size, 4);
    // 8-bit samples are unsigned with silence at 128; 16-bit ones are signed with silence at 0.
    buffer.data->bytes.assign(bytes, format.bits == 8 ? 128 : 0);
    const std::uint32_t handle = state.take_handle();
    state.buffers.emplace(handle, std::move(buffer));
    return handle;
}

// Runs the change on the buffer under the layer lock; NoBuffer when the handle names none.
template <typename Change>
Code change(std::uint32_t handle, Change&& apply) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    Buffer* buffer = state.find(handle);
    if (buffer == nullptr) return Code::NoBuffer;
    // The change runs with the layer lock held, so it must not call play, stop or another function
    // that takes the lock: the mutex is not recursive.
    return apply(*buffer);
}

// The reading twin of change: get runs under the same lock, and the result is nullopt when the
// handle names no buffer.
template <typename Read>
auto read(std::uint32_t handle, Read&& get) -> std::optional<decltype(get(std::declval<Buffer&>()))> {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    Buffer* buffer = state.find(handle);
    if (buffer == nullptr) return std::nullopt;
    return get(*buffer);
}

double decibel_gain(std::int32_t hundredths) {
    // Twenty decibels are a factor of ten and the value is in hundredths, hence 2000: -2000 gives
    // 0.1, -600 about 0.5 and -10000 gives 0.00001.
    return std::pow(10.0, static_cast<double>(hundredths) / 2000.0);
}

float sample_at(const std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t bits) {
    // Both widths map to -1 up to just under 1: the byte 0 becomes -1 and 128 becomes 0. Reading
    // past the end gives silence, which matters because size may not match the block's length.
    if (bits == 8) return at < bytes.size() ? (static_cast<float>(bytes[at]) - 128.0f) / 128.0f : 0.0f;
    if (at + 2 > bytes.size()) return 0.0f;
    std::int16_t value;
    // Copied because the bytes at this offset need not be aligned for a 16-bit read.
    std::memcpy(&value, bytes.data() + at, 2);
    return static_cast<float>(value) / 32768.0f;
}

// Mixes one buffer into stereo float frames with linear interpolation between frames.
void mix_buffer(Buffer& buffer, double given_gain, std::span<float> out) {
    const std::uint32_t frame = buffer.frame_bytes();
    const std::uint32_t frames = std::max<std::uint32_t>(buffer.size / frame, 1);
    // Frames to advance for each output frame: a 22,050 Hz buffer moves by 0.5 on a 44,100 Hz
    // output, so each of its frames serves two.
    const double step = static_cast<double>(buffer.frequency != 0 ? buffer.frequency : buffer.rate) / output_rate;
    const double gain = given_gain * decibel_gain(std::clamp(buffer.volume, -10000, 0));
    double left = gain, right = gain;
    // Pan lowers one side and never raises the other: 600 leaves the right as it is and roughly
    // halves the left.
    if (buffer.pan >= 0) {
        left = gain * decibel_gain(std::max(-buffer.pan, -10000));
    } else {
        right = gain * decibel_gain(std::max(buffer.pan, -10000));
    }
    const float left_gain = static_cast<float>(left), right_gain = static_cast<float>(right);
    const std::uint32_t sample_bytes = buffer.bits / 8;
    // Held for the whole run over this buffer, so write_block cannot change bytes halfway through.
    std::lock_guard hold(buffer.data->lock);
    const std::vector<std::uint8_t>& bytes = buffer.data->bytes;
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        auto whole = [&] { return buffer.position > 0 ? static_cast<std::uint64_t>(buffer.position) : 0; };
        std::uint64_t k = whole();
        std::uint64_t next = 0;
        if (buffer.looping) {
            if (k >= frames) {
                // Takes off all whole rounds at once, which also holds when a step is longer than
                // the buffer: 250.5 in 100 frames becomes 50.5. k has to be worked out again
                // afterwards.
                buffer.position -= std::floor(buffer.position / frames) * frames;
                k = whole();
            }
            // The last frame blends into the first, so the loop has no break.
            next = k + 1 == frames ? 0 : k + 1;
        } else {
            // A buffer that has run out stops and rewinds, so the next play starts at its
            // beginning. The rest of out keeps what other buffers put there.
            if (k >= frames) {
                buffer.playing = false;
                buffer.position = 0.0;
                return;
            }
            // The last frame has no follower and blends with itself.
            next = k + 1 == frames ? k : k + 1;
        }
        auto side = [&](std::uint64_t at, std::uint32_t channel) {
            // A mono buffer gives its one channel to both sides.
            const std::uint32_t from = buffer.channels == 2 ? channel : 0;
            return sample_at(bytes, at * frame + from * sample_bytes, buffer.bits);
        };
        // The share of the next frame: at position 2.25 it is 0.25, so the result lies a quarter
        // of the way from frame 2 to frame 3.
        const float t = static_cast<float>(buffer.position - static_cast<double>(k));
        for (std::uint32_t channel = 0; channel < 2; ++channel) {
            const float a = side(k, channel), b = side(next, channel);
            // Added to what earlier buffers left, so the sum may pass 1; mix clamps it at the end.
            out[2 * i + channel] += (a + (b - a) * t) * (channel == 0 ? left_gain : right_gain);
        }
        buffer.position += step;
    }
}

}  // namespace

void set_audible_test(const std::atomic<std::uint32_t>* audible) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    // The pointer is kept and read on each mix, so the word must live as long as sound is mixed.
    // Null means always audible.
    state.audible = audible;
}

std::uint32_t create_primary_buffer(std::uint32_t size, Format format) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    const std::uint32_t handle = new_buffer(state, size, format, true);
    // A later primary takes over the master volume; the earlier one stays in the map until it is
    // released.
    state.primary = handle;
    state.set_up = SetUp::ReadyWithPrimary;
    return handle;
}

std::uint32_t create_buffer(std::uint32_t size, Format format) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    return new_buffer(state, size, format, false);
}

std::optional<std::uint32_t> duplicate(std::uint32_t handle) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    Buffer* given = state.find(handle);
    if (given == nullptr) return std::nullopt;
    // The copy shares the sample block, so bytes written through either handle are heard from
    // both. Volume, pan and frequency are carried over but then go their own ways, and playback
    // starts afresh.
    Buffer copy = *given;
    copy.position = 0.0;
    copy.playing = copy.looping = false;
    const std::uint32_t made = state.take_handle();
    state.buffers.emplace(made, std::move(copy));
    return made;
}

Code set_primary_format(std::uint32_t handle, Format format) {
    const bool possible = format.rate >= 1 && format.rate <= 48000 && (format.bits == 8 || format.bits == 16) &&
                          (format.channels == 1 || format.channels == 2);
    if (!possible) return Code::BadFormat;
    return change(handle, [&](Buffer& buffer) {
        if (!buffer.primary) return Code::NotPrimary;
        {
            std::lock_guard hold(buffer.data->lock);
            // The silent byte differs between 8 and 16 bits, so the old contents cannot stay.
            std::fill(buffer.data->bytes.begin(), buffer.data->bytes.end(), format.bits == 8 ? 128 : 0);
        }
        buffer.channels = format.channels;
        buffer.bits = format.bits;
        buffer.rate = format.rate;
        const std::uint32_t frame = buffer.frame_bytes();
        // A quarter of a second, cut down to whole frames: 22,050 Hz in 16-bit stereo gives 22,050
        // bytes, cut to 22,048.
        buffer.size = format.rate * frame / 4 / frame * frame;
        buffer.position = 0.0;
        logfile::write_program_line(fmt::format("platform_sound: the primary buffer's format: {} Hz, {} bits, {} channels",
                                                format.rate, format.bits, format.channels));
        return Code::Done;
    });
}

Code play(std::uint32_t handle, bool looping) {
    return change(handle, [&](Buffer& buffer) {
        buffer.playing = true;
        // The primary buffer loops whatever was asked. The position is left alone, so playing
        // after a stop goes on from where it stood.
        buffer.looping = looping || buffer.primary;
        return Code::Done;
    });
}

Code stop(std::uint32_t handle) {
    return change(handle, [](Buffer& buffer) {
        buffer.playing = false;
        return Code::Done;
    });
}

void release(std::uint32_t handle) {
    LayerState& state = layer();
    std::lock_guard hold(state.lock);
    state.ready();
    // Without its primary the layer falls back to the plain master gain. The samples are freed
    // with the last buffer that shares them.
    if (state.buffers.erase(handle) != 0 && handle == state.primary) {
        state.primary = 0;
        state.set_up = SetUp::Ready;
    }
}

bool is_playing(std::uint32_t handle) {
    return read(handle, [](Buffer& buffer) { return buffer.playing; }).value_or(false);
}

Code set_volume(std::uint32_t handle, std::int32_t value) {
    return change(handle, [&](Buffer& buffer) {
        // Stored as given and clamped when mixed, so volume() returns what was set.
        buffer.volume = value;
        return Code::Done;
    });
}

Code set_frequency(std::uint32_t handle, std::uint32_t frequency) {
    return change(handle, [&](Buffer& buffer) {
        buffer.frequency = frequency;
        return Code::Done;
    });
}

Code set_pan(std::uint32_t handle, std::int32_t value) {
    return change(handle, [&](Buffer& buffer) {
        buffer.pan = value;
        return Code::Done;
    });
}

std::optional<std::int32_t> volume(std::uint32_t handle) {
    return read(handle, [](Buffer& buffer) { return buffer.volume; });
}

Code rewind(std::uint32_t handle) {
    return change(handle, [](Buffer& buffer) {
        buffer.position = 0.0;
        return Code::Done;
    });
}

std::optional<std::uint32_t> position(std::uint32_t handle) {
    return read(handle, [](Buffer& buffer) {
        const double frames = std::min(std::max(buffer.position, 0.0), 4294967295.0);
        const std::uint32_t bytes = static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(frames) * buffer.frame_bytes());
        // A looping buffer may stand at its end until the next mix wraps it: 100 frames of 4 bytes
        // in a 400-byte buffer read as 0, not 400.
        return bytes % std::max<std::uint32_t>(buffer.size, 1);
    });
}

std::optional<std::uint32_t> size(std::uint32_t handle) {
    return read(handle, [](Buffer& buffer) { return buffer.size; });
}

Code write_block(std::uint32_t handle, std::size_t offset, std::size_t length,
                 const std::function<void(std::span<std::uint8_t>)>& writer) {
    return change(handle, [&](Buffer& buffer) {
        std::lock_guard hold(buffer.data->lock);
        std::vector<std::uint8_t>& bytes = buffer.data->bytes;
        // Compared by subtraction, since offset + length could overflow and pass the test.
        if (offset > bytes.size() || length > bytes.size() - offset) return Code::OutsideBuffer;
        // The writer runs with both locks held: mixing waits for it, and it must not call back
        // into the layer.
        writer(std::span<std::uint8_t>(bytes.data() + offset, length));
        return Code::Done;
    });
}

// Adds up the playing buffers and returns the frames as interleaved left and right samples, two
// for each frame.
std::vector<std::int16_t> mix(std::size_t frames) {
    std::vector<float> out(frames * 2, 0.0f);
    {
        LayerState& state = layer();
        std::lock_guard hold(state.lock);
        state.ready();
        const bool audible = state.audible == nullptr || state.audible->load() != 0 || sound_in_background().load() != 0;
        // At 0.25, four buffers at full scale add up to exactly 1. The primary's volume scales the
        // others through this gain, and its own samples through mix_buffer.
        double master = 0.25;
        if (state.set_up == SetUp::ReadyWithPrimary) {
            if (Buffer* primary = state.find(state.primary)) {
                master = 0.25 * decibel_gain(std::clamp(primary->volume, -10000, 0));
            }
        }
        std::vector<float> scratch;
        // Inaudible buffers are still mixed, into scratch that is thrown away, so their positions
        // move on and one-shot sounds end on time.
        if (!audible) scratch.assign(out.size(), 0.0f);
        for (auto& [handle, buffer] : state.buffers) {
            if (!buffer.playing) continue;
            mix_buffer(buffer, buffer.primary ? 1.0 : master, audible ? std::span<float>(out) : std::span<float>(scratch));
        }
    }
    std::vector<std::int16_t> samples(out.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
        // Clamped before the cast, which is undefined for a value out of range: a sum of 1.5 would
        // be 49,150 and becomes 32,767.
        const float scaled = std::clamp(out[k] * 32767.0f, -32768.0f, 32767.0f);
        samples[k] = static_cast<std::int16_t>(scaled);  // truncated toward zero
    }
    // Called after the layer lock has been released, with the count of samples, not of frames.
    host_hooks::sound(samples.data(), samples.size());
    return samples;
}

void fill_callback(std::uint8_t* bytes, int length) {
    if (length <= 0) return;
    // A frame is two 16-bit samples, so 4096 bytes ask for 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(length) / 4;
    // Cleared first, so each early return and any bytes beyond the last whole frame are silence.
    std::memset(bytes, 0, static_cast<std::size_t>(length));
    if (frames == 0 || silence_switch().load() != 0) return;
    if (failed_mix.load() == 0) {
        // An exception must not leave here, since the caller is SDL's audio callback.
        try {
            const std::vector<std::int16_t> samples = mix(frames);
            std::memcpy(bytes, samples.data(), samples.size() * 2);
            return;
        } catch (...) {
            // exchange returns the old value, so the line is logged once.
            if (failed_mix.exchange(1) == 0) {
                logfile::write_program_line("platform_sound: the audio callback panicked: silence from now on");
            }
        }
    }
}

// While this is non-zero nothing is mixed, so positions stand still, unlike with inaudible sound.
std::atomic<std::uint8_t>& silence_switch() {
    static std::atomic<std::uint8_t> value{0};
    return value;
}

std::atomic<std::uint8_t>& sound_in_background() {
    static std::atomic<std::uint8_t> value{0};
    return value;
}

}  // namespace zelk::platform_sound
