// Puts the test's thread into one x87 rounding mode and back to the initial word afterwards.
#pragma once

#include <bit>
#include <cstdint>

#include "zelk/base/math/x87.hpp"

namespace zelk::test {

class ModeScope {
  public:
    explicit ModeScope(int mode) {
        x87::load_control_word(static_cast<std::uint16_t>(0x027F | (mode << 10)));
    }
    ~ModeScope() { x87::load_control_word(x87::initial_control_word); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
};

inline std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}
inline std::uint32_t bits(float x) {
    return std::bit_cast<std::uint32_t>(x);
}
inline double f64(std::uint64_t b) {
    return std::bit_cast<double>(b);
}
inline float f32(std::uint32_t b) {
    return std::bit_cast<float>(b);
}

}  // namespace zelk::test
