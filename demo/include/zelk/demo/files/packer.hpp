// A small packer for tests: builds packed data files ("SQSL") from a list of codes, so the
// unpacker's tests can make any stream, sound or broken.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::test {

struct PackCode {
    enum Kind { Zero, Back8, Back12, Literal17, Literal28, Literal32 } kind;
    std::uint32_t field = 0;  // the distance field d (copy of the word d + 1 back) or the literal
};

// Header ("SQSL", 8 zero bytes, the count) and the codes as a bit stream of little-endian words;
// the last word is padded with zero bits. The count defaults to the number of codes.
std::vector<std::uint8_t> pack_codes(const std::vector<PackCode>& codes, std::int64_t count = -1);

}  // namespace zelk::test

namespace zelk::test {
// Packs bytes (zero-padded to whole words) as a stream of one code a word: zero words as zero
// codes, others as 32-bit literals.
std::vector<std::uint8_t> pack_words(const std::vector<std::uint8_t>& bytes);
}  // namespace zelk::test
