// SipHash with C compression and D finalisation rounds over bytes fed in pieces: the keyed
// 64-bit hash whose result depends only on the keys and the whole byte stream, not on how the
// stream was cut.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zelk::hash {

template <int C, int D>
class SipHasher {
public:
    SipHasher(std::uint64_t k0, std::uint64_t k1) : k0_(k0), k1_(k1) { reset(); }

    void reset() {
        v0_ = k0_ ^ 0x736f6d6570736575ull;
        v1_ = k1_ ^ 0x646f72616e646f6dull;
        v2_ = k0_ ^ 0x6c7967656e657261ull;
        v3_ = k1_ ^ 0x7465646279746573ull;
        tail_ = 0;
        tail_length_ = 0;
        length_ = 0;
    }

    void write(std::span<const std::uint8_t> bytes) {
        length_ += bytes.size();
        std::size_t at = 0;
        // Fill a pending tail first, then take whole words straight from the bytes (the machine
        // is little-endian), then keep what is left as the new tail.
        while (tail_length_ != 0 && at < bytes.size()) {
            tail_ |= std::uint64_t{bytes[at++]} << (8 * tail_length_);
            if (++tail_length_ == 8) {
                compress(tail_);
                tail_ = 0;
                tail_length_ = 0;
            }
        }
        for (; at + 8 <= bytes.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at, 8);
            compress(word);
        }
        for (; at < bytes.size(); ++at) tail_ |= std::uint64_t{bytes[at]} << (8 * tail_length_++);
    }
    void write_u32(std::uint32_t value) { write_le(value); }
    void write_u64(std::uint64_t value) { write_le(value); }

    // The hash of every byte fed since the last reset; the state is left as it was.
    std::uint64_t finish() const {
        SipHasher copy = *this;
        const std::uint64_t last = copy.tail_ | (copy.length_ & 0xFF) << 56;
        copy.compress(last);
        copy.v2_ ^= 0xFF;
        for (int r = 0; r < D; ++r) copy.round();
        return copy.v0_ ^ copy.v1_ ^ copy.v2_ ^ copy.v3_;
    }

private:
    template <typename T>
    void write_le(T value) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));  // the machine is little-endian
        write(bytes);
    }
    void compress(std::uint64_t m) {
        v3_ ^= m;
        for (int r = 0; r < C; ++r) round();
        v0_ ^= m;
    }
    void round() {
        v0_ += v1_;
        v1_ = std::rotl(v1_, 13) ^ v0_;
        v0_ = std::rotl(v0_, 32);
        v2_ += v3_;
        v3_ = std::rotl(v3_, 16) ^ v2_;
        v0_ += v3_;
        v3_ = std::rotl(v3_, 21) ^ v0_;
        v2_ += v1_;
        v1_ = std::rotl(v1_, 17) ^ v2_;
        v2_ = std::rotl(v2_, 32);
    }

    std::uint64_t k0_, k1_;
    std::uint64_t v0_ = 0, v1_ = 0, v2_ = 0, v3_ = 0;
    std::uint64_t tail_ = 0;
    int tail_length_ = 0;
    std::uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;
using SipHasher24 = SipHasher<2, 4>;

}  // namespace zelk::hash
