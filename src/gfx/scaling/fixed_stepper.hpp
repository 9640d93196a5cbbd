// A 32.32 fixed-point position for stretching: it moves by a whole step and a 32-bit fraction
// whose carry adds one; the top 8 bits of the fraction are the blend weight.
#pragma once

#include <cstdint>

namespace zelk::gfx {

struct FixedStepper {
    FixedStepper(std::uint32_t from, std::uint32_t to)
        : whole(from / to), fraction_step(static_cast<std::uint32_t>((std::uint64_t{from % to} << 32) / to)) {}
    std::uint32_t top_byte() const { return fraction >> 24; }
    void step() {
        const std::uint32_t before = fraction;
        fraction += fraction_step;
        position += whole + (fraction < before ? 1 : 0);
    }
    std::uint32_t whole;
    std::uint32_t fraction_step;
    std::uint32_t position = 0;
    std::uint32_t fraction = 0;
};

// One channel of the fixed-point bilinear blend of pixels a, b (this row) and c, d (the next),
// s the column weight and m the row weight (0..255); the low 8 bits are the result.
inline std::uint8_t fixed_blend(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t s,
                                std::uint32_t m) {
    const std::int32_t top = a + (((b - a) * s) >> 8);
    const std::uint32_t u = (static_cast<std::uint32_t>((d - c) * s) >> 8) + static_cast<std::uint32_t>(c - top);
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(top) + ((u * m) >> 8));
}

}  // namespace zelk::gfx
