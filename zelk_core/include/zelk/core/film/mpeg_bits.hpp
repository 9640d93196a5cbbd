// The bit reader of MPEG video data and its variable-length code tables: bits most significant
// first, zeros past the end (a read never fails), and codes found by one lookup of the table's
// first-level width with second-level tables for the long ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace zelk::film {

class MpegBits {
  public:
    MpegBits() = default;
    explicit MpegBits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The 64 bits from the position's byte on, shifted so that the position's bit is the top
    // one (at least 57 of them are the position's); bytes past the end read as zero.
    std::uint64_t window() const {
        const std::uint64_t at = position_ >> 3;
        std::uint64_t word = 0;
        if (at + 8 <= bytes_.size()) {
            std::memcpy(&word, bytes_.data() + at, 8);
            word = __builtin_bswap64(word);
        } else {
            for (std::uint64_t i = 0; i < 8; ++i)
                word = word << 8 | (at + i < bytes_.size() ? bytes_[at + i] : 0u);
        }
        return word << (position_ & 7);
    }
    // The next `count` bits (0 to 32) without moving.
    std::uint32_t peek(unsigned count) const {
        return count == 0 ? 0u : static_cast<std::uint32_t>(window() >> (64 - count));
    }
    std::uint32_t peek_bits32() const { return peek(32); }
    std::uint32_t take(unsigned count) {
        const std::uint32_t value = peek(count);
        position_ += count;
        return value;
    }
    void skip(std::uint64_t count) { position_ += count; }

    std::uint64_t position() const { return position_; }
    void set_position(std::uint64_t position) { position_ = position; }
    std::uint64_t size_bits() const { return std::uint64_t{bytes_.size()} * 8; }
    // Bits between the position and the end; negative once the position has passed it.
    std::int64_t bits_left() const {
        return static_cast<std::int64_t>(size_bits()) - static_cast<std::int64_t>(position_);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

// One code of a list: its bits (the last `length` bits of the word) and its length.
struct VlcCode {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;
};

// A length above 0 is a code standing for the value; 0 no code; -k a second-level table of k
// bits starting at index `value` of the same array.
struct VlcEntry {
    std::int16_t value = 0;
    std::int8_t length = 0;
};

struct VlcTable {
    std::vector<VlcEntry> entries;
    unsigned width = 0;  // bits of the first-level lookup
};

// The table of a code list: each code stands for its position in the list.
VlcTable build_vlc_table(std::span<const VlcCode> codes, unsigned width);

// The value of the next code, moving past it; none for an invalid code (the position then
// stays where the failing level's lookup began).
inline std::optional<int> read_vlc(const VlcTable& table, MpegBits& bits) {
    std::size_t base = 0;
    unsigned width = table.width;
    for (;;) {
        const VlcEntry entry = table.entries[base + bits.peek(width)];
        if (entry.length > 0) {
            bits.skip(static_cast<unsigned>(entry.length));
            return entry.value;
        }
        if (entry.length == 0) return std::nullopt;
        bits.skip(width);
        base = static_cast<std::size_t>(entry.value);
        width = static_cast<unsigned>(-entry.length);
    }
}

}  // namespace zelk::film
