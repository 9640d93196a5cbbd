// Finishing a render at the program's end: the writer drains and ends, the timings are logged,
// the WAV head is written, the picture and the sound are joined into the video, and a hardware
// encoder's picture is decoded once to catch a damaged stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelk::video {

// 1 when the encoder failed or a hardware encoder's picture was damaged, and the render's
// files were removed; else 0.
std::uint8_t finish_video();
// A render's frames are over (its play has run to its end): the capture takes no more, and its
// finish begins at once on a thread of its own, which finish_video waits for and takes the code
// of. Nothing without a capture.
void finish_when_frames_end();

// The 44-byte head of a 2-channel 16-bit 44,100 Hz PCM WAV of the sample frames.
std::vector<std::uint8_t> wav_head(std::uint64_t sample_frames);
// The join's audio arguments for the video path: libopus for .webm when listed, aac for others
// when listed, else none.
std::vector<std::string> join_audio_args(const std::filesystem::path& video, bool aac, bool opus);

// Decodes the file once with ffmpeg: none when it is good (or cannot be checked), else the reason
// it is damaged.
std::optional<std::string> check_picture(const std::filesystem::path& file);

}  // namespace zelk::video
