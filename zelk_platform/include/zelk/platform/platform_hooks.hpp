// The eight operations through which the platform library reaches the rest of the program. The
// run entry installs them once, before anything else; the first installation wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {

// What the display refresh code hands to the display hook (and gets back from it).
struct DisplayRecord {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float refresh_rate = 0;
};

struct PlatformHooks {
    // 0: ends the program with the text and the exit code; never returns.
    void (*end_hook)(std::string_view text, int code) = nullptr;
    // 1: a memory access fault: instruction address, faulting address, write flag, stack pointer.
    void (*fault_hook)(std::uintptr_t ip, std::uintptr_t address, bool is_write, std::uintptr_t sp) = nullptr;
    // 2: an error the platform layer cannot handle, with what it was doing.
    void (*error_hook)(std::string_view what, const Error& error) = nullptr;
    // 3: adjusts the display record the refresh code measured.
    DisplayRecord (*display_refresh_hook)(DisplayRecord display) = nullptr;
    // 4: the divisor of the frame period.
    std::uint32_t (*frame_divisor_hook)() = nullptr;
    // 5: monotonic time (seconds, nanoseconds) to milliseconds.
    unsigned __int128 (*milliseconds_hook)(std::uint64_t seconds, std::uint32_t nanoseconds) = nullptr;
    // 6: a sound event of the sound layer.
    void (*sound_event_hook)() = nullptr;
    // 7: SDL's controller parts have started.
    void (*controllers_started_hook)() = nullptr;
};

namespace platform_hooks {

// Keeps the hooks unless some are kept already; gives whether these were taken.
bool install(const PlatformHooks& hooks);
bool installed();
// The installed hooks; only valid when installed() is true.
const PlatformHooks& get();

}  // namespace platform_hooks
}  // namespace zelk
