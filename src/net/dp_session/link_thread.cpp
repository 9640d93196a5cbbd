/*
 * Starts a detached thread whose entry catches whatever its body throws and ends the process with
 * a line naming the thread. Nobody can join it, so the body must own or share all that it uses.
 */
#include "net/dp_session/link_thread.hpp"

#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "zelk/base/error.hpp"
#include "zelk/platform/sync/workers.hpp"

namespace zelk::net::dp_session {

bool start_link_thread(std::string_view name, std::function<void()> body) {
    try {
        // The name is copied because the caller's view may be gone by the time a fault is
        // reported.
        std::thread([name = std::string(name), body = std::move(body)] {
            try {
                body();
            } catch (const Panic& fault) {
                // The panic hook has written its line.
                sync::end_process(fmt::format("net: the {} thread panicked: {}", name, fault.message()));
            } catch (const std::exception& fault) {
                sync::end_process(fmt::format("net: the {} thread failed: {}", name, fault.what()));
            } catch (...) {
                sync::end_process(fmt::format("net: the {} thread failed", name));
            }
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace zelk::net::dp_session
