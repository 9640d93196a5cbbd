// The video module's threads (the frame writer, the reader of ffmpeg's error output, the picture
// check): a failure inside one is handed to the refusal report (the fatal path once the run entry
// has installed it), and one that cannot be started or joined ends the program the same way.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace zelk::video {

std::thread start_video_thread(std::string name, std::function<void()> body);
void join_video_thread(std::thread& thread);

}  // namespace zelk::video
