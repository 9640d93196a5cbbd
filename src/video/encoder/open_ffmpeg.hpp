// The video sink of a render: the ffmpeg child reading raw frames on its standard input, with the
// encoder it offers and that works here, or a folder of numbered PNG files without it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "video/encoder/child_process.hpp"
#include "video/encoder/encoder_table.hpp"

namespace zelk::video {

// What ffmpeg's encoder list holds: bits 0-15 the table rows found, bit 16 "libx264", bit 24
// "aac", byte 4 1 with "libopus", 0 without, 2 when ffmpeg could not be run (then nothing else).
using EncoderProbe = std::uint64_t;
inline constexpr EncoderProbe probe_libx264 = 1ull << 16;
inline constexpr EncoderProbe probe_aac = 1ull << 24;
inline constexpr std::uint8_t opus_found = 1, no_ffmpeg = 2;
inline std::uint8_t probe_opus_byte(EncoderProbe probe) { return static_cast<std::uint8_t>(probe >> 32); }

EncoderProbe probe_of_listing(std::string_view listing);
// Runs "ffmpeg -hide_banner -encoders".
EncoderProbe list_ffmpeg_encoders();

struct SinkSettings {
    std::filesystem::path path;  // the video
    std::uint32_t fps = 60;
    bool sound = true;
    bool software_only = false;
    std::uint8_t quality = 2;
};

enum class SinkMode : std::uint8_t { Ffmpeg = 0, PngFiles = 1 };

struct VideoSink {
    std::optional<std::filesystem::path> picture;  // the picture-only file, when the sound is joined later
    std::optional<std::filesystem::path> check;    // the file a hardware encoder writes
    SinkMode mode = SinkMode::PngFiles;
    Child child;                  // ffmpeg, in mode 0
    std::filesystem::path folder;  // the PNG folder, in mode 1
    EncoderProbe probe = 0;
};

// The test encodes' clock (tests put a clock of their own in its place; none: the steady clock).
using TestClock = std::function<std::chrono::steady_clock::time_point()>;
void set_test_encode_clock(TestClock clock);
inline constexpr std::chrono::seconds test_encode_limit{30};

// None when the test encode of the row succeeded, else the reason.
std::optional<std::string> test_encode(const EncoderEntry& entry, std::uint32_t width, std::uint32_t height,
                                       std::uint8_t quality);

// The main command line's arguments after "ffmpeg".
std::vector<std::string> main_arguments(const EncoderChoice& choice, const SinkSettings& settings,
                                        const std::filesystem::path& written, std::uint32_t width,
                                        std::uint32_t height, bool nv12);

VideoSink open_ffmpeg(const SinkSettings& settings, std::uint32_t width, std::uint32_t height, bool nv12);

}  // namespace zelk::video
