/*
 * Runs command-line encoders and decoders as child processes to turn 16-bit samples into MPEG
 * audio and back. An encoder call writes its samples as a WAV file in the caller's folder, runs
 * the tool on it and reads the tool's output file; decoding goes the same way from a stream to raw
 * samples. The file names are fixed, so calls that share a folder overwrite each other's files and
 * must not run at the same time. A tool that cannot be started or that fails gives an empty
 * optional.
 */
#include "zelk/demo/files/mpeg_audio_tools.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "zelk/demo/files/wav_files.hpp"

// POSIX leaves this declaration to the program; the child is started with the parent's environment
// through it.
extern char** environ;

namespace zelk::test {

// The arguments are taken by value because posix_spawn wants writable char pointers: they point
// into this copy's strings, which outlive the call. The first argument must be the tool's path, as
// posix_spawn does not search PATH.
bool run_mpeg_tool(std::vector<std::string> argv) {
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null, so a tool can neither wait for typed input nor
    // mix its messages into the caller's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number; on failure there is no child to wait for.
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    // A child ended by a signal has no exit status, so it counts as a failure just as a non-zero
    // status does.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void write_mpeg_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<std::uint8_t>> read_mpeg_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

std::filesystem::path signal_wav(const std::filesystem::path& folder, const std::vector<std::int16_t>& samples,
                                 std::uint32_t rate, std::uint32_t channels) {
    WavShape shape;
    shape.channels = static_cast<std::uint16_t>(channels);
    shape.rate = rate;
    const auto path = folder / "signal.wav";
    write_mpeg_file(path, wav_file(pcm16(samples), shape));
    return path;
}

}  // namespace

// Two sine tones a channel with a little noise on top, the first channel's tones differing from
// the others' so that swapped channels show. The noise starts from a fixed seed, so equal
// arguments give equal samples. Samples are interleaved: frame 0's channels, then frame 1's.
std::vector<std::int16_t> mpeg_test_signal(std::uint32_t rate, std::uint32_t channels, double seconds,
                                           double gain) {
    const auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * channels);
    std::uint32_t noise = 12345;
    const double pi = 3.14159265358979323846;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (std::uint32_t ch = 0; ch < channels; ++ch) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = ch == 0 ? 0.45 * std::sin(2 * pi * 440 * t) + 0.2 * std::sin(2 * pi * 3100 * t)
                                        : 0.4 * std::sin(2 * pi * 660 * t) + 0.2 * std::sin(2 * pi * 1250 * t);
            // The top 24 bits of the noise word, divided by 2^23 and less 1, lie from -1 up to
            // just under 1. At gain 1 the first channel therefore stays within 0.45 + 0.2 + 0.05 =
            // 0.7 of full scale.
            const double value = gain * (tone + 0.05 * ((noise >> 8) / 8388608.0 - 1.0)) * 32767.0;
            // A larger gain can pass full scale; clamping before the cast clips such a sample
            // where it would otherwise wrap to the opposite sign.
            samples.push_back(static_cast<std::int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, value)))));
        }
    }
    return samples;
}

std::optional<std::vector<std::uint8_t>> ffmpeg_mp2(const std::filesystem::path& folder,
                                                    const std::vector<std::int16_t>& samples,
                                                    std::uint32_t rate, std::uint32_t channels,
                                                    std::uint32_t kbits) {
    const auto wav = signal_wav(folder, samples, rate, channels);
    const auto out = folder / "ffmpeg.mp2";
    if (!run_mpeg_tool({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav.string(), "-c:a", "mp2",
                        "-b:a", std::to_string(kbits) + "k", "-f", "mp2", out.string()}))
        return std::nullopt;
    return read_mpeg_file(out);
}

std::optional<std::vector<std::uint8_t>> twolame_mp2(const std::filesystem::path& folder,
                                                     const std::vector<std::int16_t>& samples,
                                                     std::uint32_t rate, std::uint32_t channels,
                                                     std::uint32_t kbits, const std::string& mode) {
    const auto wav = signal_wav(folder, samples, rate, channels);
    const auto out = folder / "twolame.mp2";
    if (!run_mpeg_tool({"/usr/bin/twolame", "--quiet", "-b", std::to_string(kbits), "-m", mode, wav.string(),
                        out.string()}))
        return std::nullopt;
    return read_mpeg_file(out);
}

std::optional<std::vector<std::int16_t>> ffmpeg_decode_mp2(const std::filesystem::path& folder,
                                                           const std::vector<std::uint8_t>& stream) {
    const auto in = folder / "decode.mp2";
    const auto out = folder / "decoded.raw";
    write_mpeg_file(in, stream);
    if (!run_mpeg_tool({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-c:a", "mp2", "-f", "mp3", "-i",
                        in.string(), "-f", "s16le", "-c:a", "pcm_s16le", out.string()}))
        return std::nullopt;
    const auto bytes = read_mpeg_file(out);
    if (!bytes) return std::nullopt;
    // Each sample is two bytes, low byte first: 0x34, 0xFF become 0xFF34, which is -204. The
    // halved size leaves out an odd last byte.
    std::vector<std::int16_t> samples(bytes->size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((*bytes)[2 * i] | (*bytes)[2 * i + 1] << 8);
    return samples;
}

bool run_quiet_tool(std::vector<std::string> argv) { return run_mpeg_tool(std::move(argv)); }

}  // namespace zelk::test
