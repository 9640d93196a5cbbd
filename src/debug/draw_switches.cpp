/*
 * Holds one process-wide atomic switch, made on its first use.
 */
#include "debug/draw_switches.hpp"

namespace zelk::debug {

std::atomic<std::uint8_t>& light_kind_2_plain() {
    static std::atomic<std::uint8_t> on{0};
    return on;
}

}  // namespace zelk::debug
