// The words of the render switches and the render dialog: the quality and the encoder.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::video {
// "low" 0, "medium" 1, "high" 2, "best" 3 (trimmed, any case); 255 otherwise.
std::uint8_t parse_quality(std::string_view text);
// "automatic" 0, "software" 1 (trimmed, any case); 2 otherwise.
std::uint8_t parse_encoder(std::string_view text);
}  // namespace zelk::video
