// STAND-IN until the video and renderer readers land: the three word readers the command line
// judges its switches with.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::video {
// "low" 0, "medium" 1, "high" 2, "best" 3 (trimmed, any case); 255 otherwise.
std::uint8_t parse_quality(std::string_view text);
// "automatic" 0, "software" 1 (trimmed, any case); 2 otherwise.
std::uint8_t parse_encoder(std::string_view text);
}  // namespace zelk::video

namespace zelk::render {
// "gpu" 0, "gl" or "opengl" 1, "software" 2 (trimmed, any case); 255 otherwise.
std::uint8_t parse_renderer_name(std::string_view text);
}  // namespace zelk::render
