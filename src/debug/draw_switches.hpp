// The developer window's own drawing switches that the scene reads.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::debug {

// Set: objects of light kind 2 are lit as kind 1 (without their strength). 0 at start.
std::atomic<std::uint8_t>& light_kind_2_plain();

}  // namespace zelk::debug
