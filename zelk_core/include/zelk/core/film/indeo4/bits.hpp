// The Indeo Video 4 bit reader (least significant bit first, zero bits past the end) and the
// decoder's error value: damaged data, or a feature this decoder does not decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::film::indeo4 {

enum class Indeo4ErrorKind : std::uint8_t { damaged, unsupported };

// A kind and one of the decoder's fixed texts; shown, it is the text alone.
struct Indeo4Error {
    Indeo4ErrorKind kind = Indeo4ErrorKind::damaged;
    std::string_view text;

    friend bool operator==(const Indeo4Error&, const Indeo4Error&) = default;
};

inline Indeo4Error damaged(std::string_view text) { return {Indeo4ErrorKind::damaged, text}; }
inline Indeo4Error unsupported(std::string_view text) { return {Indeo4ErrorKind::unsupported, text}; }

template <typename T>
using Indeo4Result = Result<T, Indeo4Error>;
using Indeo4Status = Result<void, Indeo4Error>;

// The text a block needing a run/value entry or a quantisation step the decoder does not hold
// ends its frame with.
inline constexpr std::string_view missing_table_entry = "a table entry this decoder does not hold";

// A field of n bits is the next n bits, the first read being its lowest. Past the end the
// stream reads as zero bits, and the position stops 8 bits past the end.
class Indeo4Bits {
public:
    explicit Indeo4Bits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The next n bits (n at most 32) without moving.
    std::uint32_t peek(unsigned n) const {
        const std::size_t byte = position_ >> 3;
        std::uint64_t word = 0;
        if (byte + 8 <= bytes_.size()) {
            std::memcpy(&word, bytes_.data() + byte, 8);  // the stream is little-endian, as the host
        } else {
            for (std::size_t i = 0; i < 8 && byte + i < bytes_.size(); ++i)
                word |= std::uint64_t{bytes_[byte + i]} << (8 * i);
        }
        word >>= position_ & 7;
        return n >= 32 ? static_cast<std::uint32_t>(word) : static_cast<std::uint32_t>(word & ((1ULL << n) - 1));
    }
    void skip(std::size_t n) {
        const std::size_t limit = bytes_.size() * 8 + 8;
        position_ = n > limit - position_ ? limit : position_ + n;
    }
    std::uint32_t read(unsigned n) {
        const std::uint32_t value = peek(n);
        skip(n);
        return value;
    }
    bool read_bit() { return read(1) != 0; }
    void align() { skip((8 - (position_ & 7)) & 7); }

    std::size_t position() const { return position_; }
    // Bits before the end, 0 at or past it.
    std::size_t bits_left() const {
        const std::size_t total = bytes_.size() * 8;
        return position_ < total ? total - position_ : 0;
    }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Symbols 0, 1, 2, 3, 4, ... as 0, 1, -1, 2, -2, ...
constexpr std::int32_t signed_symbol(std::uint32_t s) {
    return (s & 1) ? static_cast<std::int32_t>((s + 1) / 2) : -static_cast<std::int32_t>(s / 2);
}

}  // namespace zelk::film::indeo4
