// MPEG audio streams made and decoded by tools outside the project (Debian's ffmpeg and
// twolame, run without a shell), for the tests of the film sound decoder; the test signal they
// encode; and the tool runner the film tests share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

// Runs a tool (its full path, then its arguments; no shell) with its output and errors thrown
// away; true on exit code 0.
bool run_mpeg_tool(std::vector<std::string> argv);
void write_mpeg_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> read_mpeg_file(const std::filesystem::path& path);

// A deterministic test signal of `seconds`: two tones and a little noise a channel, the second
// channel a different tone; `gain` 1 keeps it well inside the 16-bit range.
std::vector<std::int16_t> mpeg_test_signal(std::uint32_t rate, std::uint32_t channels, double seconds,
                                           double gain = 1.0);

// Encodes the signal with ffmpeg's MP2 encoder at the bit rate; none when the tool failed.
std::optional<std::vector<std::uint8_t>> ffmpeg_mp2(const std::filesystem::path& folder,
                                                    const std::vector<std::int16_t>& samples,
                                                    std::uint32_t rate, std::uint32_t channels,
                                                    std::uint32_t kbits);
// Encodes the signal with twolame in a mode ("j" joint stereo, "d" dual channel, "s" stereo,
// "m" mono) at the bit rate.
std::optional<std::vector<std::uint8_t>> twolame_mp2(const std::filesystem::path& folder,
                                                     const std::vector<std::int16_t>& samples,
                                                     std::uint32_t rate, std::uint32_t channels,
                                                     std::uint32_t kbits, const std::string& mode);
// ffmpeg's fixed-point decode of a stream as interleaved 16-bit samples.
std::optional<std::vector<std::int16_t>> ffmpeg_decode_mp2(const std::filesystem::path& folder,
                                                           const std::vector<std::uint8_t>& stream);

// Runs a tool by its argument vector, without a shell, its output thrown away; true on exit 0.
bool run_quiet_tool(std::vector<std::string> argv);

}  // namespace zelk::test
