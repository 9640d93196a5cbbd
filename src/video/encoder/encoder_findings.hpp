// What a render's sink is opened with: ffmpeg's encoder list and the first hardware encoder whose
// test encode works at the frame size, with the reasons the others did not. A render whose frame
// size is known as the program starts finds them on a thread of its own while the game starts and
// loads the race, so that its first frame does not wait for ffmpeg's test encodes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/encoder/encoder_table.hpp"
#include "video/encoder/open_ffmpeg.hpp"

namespace zelk::video {

// The test encodes' frame size (bit 0 cleared, as they use it) and the render's encoder words.
struct EncoderQuestion {
    std::uint32_t width = 0, height = 0;
    bool software_only = false;
    std::uint8_t quality = 2;
    bool operator==(const EncoderQuestion&) const = default;
};
EncoderQuestion encoder_question(const SinkSettings& settings, std::uint32_t width, std::uint32_t height);

struct EncoderFindings {
    EncoderProbe probe = 0;
    std::optional<EncoderEntry> hardware;  // the first row, in the order of trial, whose test worked
    std::vector<std::string> failed;       // "{encoder} does not work here: {reason}", in that order
};

// Lists the encoders and, unless the software encoder is asked for, tests the listed hardware
// rows in order until one works; nothing is tested when ffmpeg cannot be run.
EncoderFindings find_encoders(const EncoderQuestion& question);

// Starts finding them for the question on the "encoder probe" thread (after any earlier one ends).
void find_encoders_ahead(const EncoderQuestion& question);
// The findings for the question: those found ahead when they were found for it, else found now.
// The thread started ahead is waited for either way.
EncoderFindings encoder_findings(const EncoderQuestion& question);

}  // namespace zelk::video
