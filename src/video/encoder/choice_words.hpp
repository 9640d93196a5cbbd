// The words of the render switches and the render dialog: the quality (the encoder's word is the launch's).
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::video {
// "low" 0, "medium" 1, "high" 2, "best" 3 (trimmed, any case); 255 otherwise.
std::uint8_t parse_quality(std::string_view text);
}  // namespace zelk::video
