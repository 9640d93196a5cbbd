/*
 * Expands a packed file inside its own buffer. The packed words are first moved to the buffer's
 * end, then a bit stream is read from there while the unpacked words are written from the front.
 * Each output word is zero, a literal of 17, 28 or 32 bits, or a copy of an earlier output word.
 * The first failed bounds check ends the work with an error and leaves the buffer partly
 * overwritten.
 */
#include "zelk/core/files/packed.hpp"

#include <cstring>

namespace zelk::files::packed {

namespace {
std::uint32_t load_word(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

void store_word(std::uint8_t* at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

Error refusal(const char* text) {
    return Error::bad_input(text);
}

// Bits from the top of each stream word down; a new word is loaded only when a bit is needed.
class BitReader {
  public:
    BitReader(std::span<std::uint8_t> buffer, std::size_t at) : buffer_(buffer), at_(at) {}

    // The first bit read becomes the highest of the result, and a value may straddle two stream
    // words. A count above 32 would push the first bits out.
    Result<std::uint32_t> bits(unsigned count) {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (left_ == 0) {
                // The subtraction cannot wrap, since unpack_packed_file has already refused
                // buffers under 16 bytes.
                if (at_ > buffer_.size() - 4) return refusal("a packed stream read past the buffer");
                word_ = load_word(buffer_.data() + at_);
                at_ += 4;
                left_ = 32;
            }
            --left_;
            value = (value << 1) | ((word_ >> left_) & 1);
        }
        return value;
    }

  private:
    std::span<std::uint8_t> buffer_;
    std::size_t at_;
    std::uint32_t word_ = 0;
    unsigned left_ = 0;
};
}  // namespace

Result<std::uint32_t> unpack_packed_file(std::span<std::uint8_t> buffer, std::uint32_t length) {
    const std::size_t size = buffer.size();
    if (size < 16 || size % 4 != 0) return refusal("a packed file's buffer of an unusable size");
    if (length > size) return refusal("a packed file larger than its buffer");

    // The count is the file's bytes 12 to 15, taken before the move can overlap them.
    const std::uint32_t count = load_word(buffer.data() + 12);

    const std::size_t words = length / 4;
    const std::size_t rest = length % 4;
    // The destination lies at or above the source, so words move last first; the other order could
    // overwrite words not yet moved. With length 18 and size 32, bytes 2 to 17 land at 16 to 31,
    // and bytes 0 and 1 stay in front of the output.
    for (std::size_t i = 1; i <= words; ++i) {
        std::memmove(buffer.data() + size - 4 * i, buffer.data() + length - 4 * i, 4);
    }
    if (count == 0) return refusal("a packed file of no dwords: the original counts round");

    // Skips the first 16 moved bytes. If fewer were moved, this position is past the end and the
    // first bit read is refused.
    BitReader reader(buffer, size - 4 * words + 16);
    std::size_t out = rest;
    for (std::uint32_t produced = 0; produced < count; ++produced) {
        // A lone 0 bit leaves this as it is, so a zero word costs one bit.
        std::uint32_t word = 0;
        const std::uint32_t first = ZELK_TRY(reader.bits(1));
        if (first != 0) {
            const std::uint32_t second = ZELK_TRY(reader.bits(1));
            std::uint32_t back = 0;
            if (second == 0) {
                // Distances count words and are stored less one, so 8 bits reach back 1 to 256
                // words. This also leaves 0 free to mean no copy.
                back = ZELK_TRY(reader.bits(8)) + 1;
            } else {
                const std::uint32_t kind = ZELK_TRY(reader.bits(2));
                if (kind == 0) {
                    back = ZELK_TRY(reader.bits(12)) + 1;
                } else if (kind == 1) {
                    word = ZELK_TRY(reader.bits(17));
                } else if (kind == 2) {
                    word = ZELK_TRY(reader.bits(28));
                    // Extends the sign of the 28-bit literal: 0x0FFFFFFF becomes 0xFFFFFFFF.
                    if ((word & 0x08000000u) != 0) word |= 0xF0000000u;
                } else {
                    word = ZELK_TRY(reader.bits(32));
                }
            }
            if (back != 0) {
                if (out < 4 * std::size_t{back})
                    return refusal("a packed stream referring back past the buffer");
                word = load_word(buffer.data() + out - 4 * std::size_t{back});
            }
        }
        if (out > size - 4) return refusal("a packed stream writing past the buffer");
        store_word(buffer.data() + out, word);
        out += 4;
    }
    return static_cast<std::uint32_t>(out);
}

}  // namespace zelk::files::packed
