// The sound card model the audio engine plays through: one primary buffer that carries the
// output format and the master volume, and any number of secondary buffers of 8- or 16-bit,
// mono or stereo samples, each with its rate, volume, pan, position, playing and looping state.
// Buffers are named by handles counted from 1, never reused. SDL's audio callback mixes every
// playing buffer into one 16-bit stereo stream at 44,100 Hz. The layer's state lives until the
// process ends (SDL may call back during exit).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::platform_sound {

inline constexpr std::uint32_t output_rate = 44100;
inline constexpr std::uint32_t primary_block_bytes = 192000;

// The one-byte outcome of an operation that sets something.
enum class Code : std::uint8_t {
    NoDevice = 0,
    NoBuffer = 1,
    NotPrimary = 2,
    BadFormat = 3,
    OutsideBuffer = 4,
    Done = 255,
};
std::string_view code_text(Code code);

struct Format {
    std::uint32_t channels = 2, bits = 16, rate = 22050;
};

// Starts SDL's audio and the stream once (later calls only replace the audible test, a word that
// is nonzero while the output may be heard: the window's focus). NoDevice when SDL audio or a
// playback device is missing.
Code start(const std::atomic<std::uint32_t>* audible);
// Replaces the audible test alone (none: always audible).
void set_audible_test(const std::atomic<std::uint32_t>* audible);

std::uint32_t create_primary_buffer(std::uint32_t size, Format format);
std::uint32_t create_buffer(std::uint32_t size, Format format);
// A new buffer sharing the sample block of the given one, stopped at position 0.
std::optional<std::uint32_t> duplicate(std::uint32_t handle);
Code set_primary_format(std::uint32_t handle, Format format);
Code play(std::uint32_t handle, bool looping);
Code stop(std::uint32_t handle);
void release(std::uint32_t handle);
bool is_playing(std::uint32_t handle);
// Volumes and pans in hundredths of a decibel (volume -10000..0, pan -10000..10000), stored as
// given; the mix holds them to their ranges. A frequency of 0 plays at the data's rate.
Code set_volume(std::uint32_t handle, std::int32_t volume);
Code set_frequency(std::uint32_t handle, std::uint32_t frequency);
Code set_pan(std::uint32_t handle, std::int32_t pan);
std::optional<std::int32_t> volume(std::uint32_t handle);
Code rewind(std::uint32_t handle);
// The play position in bytes: whole frames times the frame size, modulo the size.
std::optional<std::uint32_t> position(std::uint32_t handle);
std::optional<std::uint32_t> size(std::uint32_t handle);
// Runs the writer on the bytes [offset, offset + length) of the buffer's sample block under the
// block's lock; NoBuffer or OutsideBuffer when it cannot.
Code write_block(std::uint32_t handle, std::size_t offset, std::size_t length,
                 const std::function<void(std::span<std::uint8_t>)>& writer);

// The mix of one callback of that many frames: every playing buffer in handle order, 16-bit
// stereo; the samples also go to the host's sound hook. Positions move on even when the output
// is not audible, which then gives silence.
std::vector<std::int16_t> mix(std::size_t frames);
// What the audio callback does with the bytes SDL asks for: every byte is filled, whole frames
// with the mix (or silence while the silence switch is set or after a failed mix), the rest 0.
void fill_callback(std::uint8_t* bytes, int length);

// Sets the calling thread's priority to time-critical, or back to normal; SDL's refusal text
// when it does not take it.
std::optional<std::string> set_thread_priority(bool time_critical);

// Process-wide switches read without a lock: silence while a replay is rendered to video, and
// the option that keeps the output audible while the window has no focus.
std::atomic<std::uint8_t>& silence_switch();
std::atomic<std::uint8_t>& sound_in_background();

}  // namespace zelk::platform_sound
