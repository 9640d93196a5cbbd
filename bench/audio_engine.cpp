// The audio engine's own work: the software mix of sixteen channels as a share of the audio
// thread's 20 ms turn, and reading and preparing a sample against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/audio_thread.hpp"
#include "audio/mixer.hpp"
#include "audio/sample_data.hpp"
#include "audio/thread_state.hpp"
#include "files/paths/directories.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace {

namespace za = zelk::audio;
namespace ps = zelk::platform_sound;

// Four benchmarks time the audio code on one shared pattern of 88,200 sample bytes. The first
// builds a mixer state by hand and times single mixer turns with its own stopwatch. The second
// writes a small WAV file, then reads it into a 1 MiB sample memory over and over. The third
// prepares a fresh copy of the samples in each pass, and the last is the bare memcpy that the
// reading and preparing rates are compared with.
constexpr std::uint32_t sample_frames = 44100;  // a second of 16-bit mono

std::vector<std::uint8_t> samples() {
    std::vector<std::uint8_t> bytes(sample_frames * 2);
    // The cast keeps the low byte, so the pattern wraps: k = 36 gives 252 and k = 37 gives 259 -
    // 256 = 3.
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 7);
    return bytes;
}

void software_mix_16_channels(benchmark::State& state) {
    auto shared = std::make_unique<za::AudioShared>();
    za::AudioThreadState audio(*shared);
    shared->device.flags = 0x2441221;
    audio.device_opened = true;
    audio.pool.channel_limit = 16;
    audio.output_buffer = ps::create_primary_buffer(11024, {2, 8, 22050});
    ps::set_primary_format(audio.output_buffer, {2, 16, 22050});
    audio.output_format = za::format_of(0x221, 44100).value();
    audio.mix.ring_bytes = *ps::size(audio.output_buffer);
    audio.mix.chunk = 3528;
    audio.mix.frame_shift = 2;
    audio.pool.mixing_rate = 22050;
    // Ids run from 1, not 0, up to the channel limit set above. Each channel gets its own copy of
    // the samples, and being looping they go on sounding however many iterations run.
    for (std::uint32_t id = 1; id <= 16; ++id) {
        za::MixerChannel& channel = za::channel_at(audio, id);
        channel = {za::SoundKind::Looping, 0, 0x120, za::add_sample_data(audio, samples()), sample_frames, 0, 0,
                   0, 0x9000'0000u + id, 2048, 1024, 1};
    }
    double mixing = 0.0;
    for (auto _ : state) {
        // A turn's worth of output played since the last turn: 3,528 bytes.
        audio.mix.last_play_position = (audio.mix.ring_bytes - 3528) % audio.mix.ring_bytes;
        // The clock starts after the play position is put back, so only the mixer turn is counted.
        // With a ring of 11,024 bytes that position is 7,496, which is 3,528 bytes before the
        // wrap.
        const auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(za::mixer_turn(audio));
        mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    // A turn averaging 1 ms gives 0.001 / 0.020 = 0.05.
    state.counters["share_of_turn"] = mixing / (static_cast<double>(state.iterations()) * 0.020);
    ps::release(audio.output_buffer);
}
BENCHMARK(software_mix_16_channels)->UseRealTime();

// Reading a WAV file of a second's samples into the sample memory, against a memcpy of its bytes.
void read_wav_file(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "zelk-bench-wav";
    std::filesystem::create_directories(folder / "files");
    const std::vector<std::uint8_t> data = samples();
    {
        std::ofstream file(folder / "files" / "bench.wav", std::ios::binary);
        // The length is given because the literal holds zero bytes: as a plain C string it would
        // end after RIFF. The 16 bytes are followed by the four-byte data size, then the samples.
        file.write("RIFF\0\0\0\0WAVEdata", 16);
        const std::uint32_t size = static_cast<std::uint32_t>(data.size());
        file.write(reinterpret_cast<const char*>(&size), 4);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    zelk::install::reset_directories();
    (void)zelk::install::set_folder(0, folder.string() + "/");
    auto shared = std::make_unique<za::AudioShared>();
    za::AudioThreadState audio(*shared);
    (void)za::replace_sample_memory(audio, 0, 1 << 20);
    for (auto _ : state) {
        // Every read starts from emptied sample memory, and the emptying counts in the measured
        // time. 1 MiB has room for only eleven copies of these samples.
        za::empty_sample_data(audio);
        benchmark::DoNotOptimize(za::read_wav(audio, "files\\bench.wav", 0, 1 << 20, audio.wav));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    std::filesystem::remove_all(folder);
    zelk::install::reset_directories();
}
BENCHMARK(read_wav_file);

// Preparing the samples (amplified, halved to the output's rate) against a memcpy of them.
void prepare_samples(benchmark::State& state) {
    const std::vector<std::uint8_t> data = samples();
    std::vector<std::uint8_t> work(data.size());
    for (auto _ : state) {
        // The preparation is handed work itself, so the raw bytes are copied back first and every
        // pass gets the same input. The rate therefore includes one memcpy.
        std::memcpy(work.data(), data.data(), data.size());
        za::DataDescription description{static_cast<std::uint32_t>(data.size()), 0x120, sample_frames, 96, 44100};
        benchmark::DoNotOptimize(za::prepare_sample_data(description, 0x221, work));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(prepare_samples);

void memcpy_of_the_bytes(benchmark::State& state) {
    const std::vector<std::uint8_t> data = samples();
    std::vector<std::uint8_t> work(data.size());
    for (auto _ : state) {
        std::memcpy(work.data(), data.data(), data.size());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(memcpy_of_the_bytes);

}  // namespace
