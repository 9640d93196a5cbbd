/*
 * Starts and joins threads so that exceptions from the body, the start or the join go to
 * host_hooks::report_refused.
 */
#include "video/video_threads.hpp"

#include <pthread.h>

#include <exception>
#include <system_error>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::video {

std::thread start_video_thread(std::string name, std::function<void()> body) {
    try {
        // name is copied, not moved, because the catch below still reads it when the thread cannot
        // start.
        return std::thread([name, body = std::move(body)] {
            // Linux takes at most 15 characters plus the terminating null and refuses a longer
            // name.
            pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
            try {
                body();
            } catch (const std::exception& failure) {
                host_hooks::report_refused(name, failure.what());
            } catch (...) {
                host_hooks::report_refused(name, "the thread failed");
            }
        });
    } catch (const std::system_error& failure) {
        host_hooks::report_refused(name, failure.what());
    }
}

void join_video_thread(std::thread& thread) {
    if (!thread.joinable()) return;
    try {
        thread.join();
    } catch (const std::system_error& failure) {
        host_hooks::report_refused("video: a thread could not be joined", failure.what());
    }
}

}  // namespace zelk::video
