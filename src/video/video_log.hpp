// The video module's lines in the program log: "video: {text}".
#pragma once

#include <string_view>

namespace zelk::video {

void log_video(std::string_view text);

}  // namespace zelk::video
