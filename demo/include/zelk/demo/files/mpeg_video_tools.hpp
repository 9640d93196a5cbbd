// MPEG films made by Debian's ffmpeg at test time (run without a shell, in the caller's
// folder), and ffmpeg's own decode of a film's pictures with its plain C simple IDCT, for the
// tests of the film video decoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

// What ffmpeg makes a film from: a lavfi video source, the video encoder's arguments, the
// container and whether a sine sound goes with it.
struct MpegFilmRecipe {
    std::string source = "testsrc2=s=176x144:r=25:d=2";
    std::vector<std::string> video = {"-c:v", "mpeg1video", "-g", "12", "-bf", "2"};
    std::string format = "mpeg";
    bool sound = true;
    std::string sound_source = "sine=d=2:r=44100";  // the lavfi source of the sound, when there is one
};

// The recipe's arguments with more video arguments after them.
MpegFilmRecipe mpeg_film_with(std::vector<std::string> more_video);

// The film's bytes, or none when ffmpeg failed.
std::optional<std::vector<std::uint8_t>> ffmpeg_mpeg_film(const std::filesystem::path& folder,
                                                          const MpegFilmRecipe& recipe);

// One picture's planes, cropped to the picture (chroma rounded up to whole samples).
struct YuvFrame {
    std::vector<std::uint8_t> luma, blue, red;
};

// ffmpeg's decode of the film's video (bit-exact, simple C IDCT, no frame dropped or repeated),
// picture after picture in display order.
std::optional<std::vector<YuvFrame>> ffmpeg_decode_mpeg_video(const std::filesystem::path& folder,
                                                              const std::vector<std::uint8_t>& film,
                                                              std::uint32_t width, std::uint32_t height);

}  // namespace zelk::test
