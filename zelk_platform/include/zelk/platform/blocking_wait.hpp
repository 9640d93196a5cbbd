// The window layer's blocking-wait flag: set after a network search or open that may have held
// the game thread, taken by the next turn of the window event pump, which then looks at the
// window's state once.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::platform {

inline std::atomic<std::uint8_t>& blocking_wait() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

}  // namespace zelk::platform
