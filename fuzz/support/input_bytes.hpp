// A fuzz input taken from the front: bytes, little-endian words and runs of a length byte, each
// giving 0 (or an empty run) once the input has ended, so a target lays out records of its own
// without counting what is left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace zelk::fuzz {

class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }
    std::size_t left() const { return rest_.size(); }

    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const std::uint8_t b = rest_[0];
        rest_ = rest_.subspan(1);
        return b;
    }
    std::uint16_t word16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t word32() { return word16() | std::uint32_t{word16()} << 16; }

    // The next `count` bytes, or as many as there are.
    std::span<const std::uint8_t> bytes(std::size_t count) {
        const std::span<const std::uint8_t> taken = rest_.first(std::min(count, rest_.size()));
        rest_ = rest_.subspan(taken.size());
        return taken;
    }
    // A length byte, then that many bytes.
    std::span<const std::uint8_t> run() { return bytes(byte()); }
    std::string text() {
        const auto taken = run();
        return {taken.begin(), taken.end()};
    }
    // Everything left.
    std::span<const std::uint8_t> rest() { return bytes(rest_.size()); }

private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace zelk::fuzz
