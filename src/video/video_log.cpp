/*
 * Puts one prefix on each message before the program log writes it.
 */
#include "video/video_log.hpp"

#include <string>

#include "zelk/platform/program_log.hpp"

namespace zelk::video {

void log_video(std::string_view text) { logfile::write_program_line("video: " + std::string(text)); }

}  // namespace zelk::video
