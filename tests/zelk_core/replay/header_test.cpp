/*
 * Checks how a ReplayHeader is rearranged into its 1,024-byte image and back, and how its first
 * 256 bytes are sealed. Most tests start from numbered_record, so that a misplaced or changed byte
 * shows against the pattern. Sealing computes a check word over the plain record, stores it, then
 * enciphers the first 256 bytes in place, and that order is rebuilt by hand for comparison. The
 * result code, the seal word and the bounds of put_sealed are tested on their own.
 */
#include "zelk/core/race/replay_v2/header.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "zelk/core/saves/cheats.hpp"

namespace zelk::race::replay_v2 {
namespace {

// As 7 is odd, n * 7 + 1 takes 256 different byte values before it repeats.
ReplayHeader numbered_record() {
    ReplayHeader record;
    for (std::size_t n = 0; n < header_record_size; ++n) record.set_u8(n, static_cast<std::uint8_t>(n * 7 + 1));
    return record;
}

TEST(ReplayHeaderImage, TakesItsWordsFromTheRecordsPlaces) {
    const ReplayHeader record = numbered_record();
    const Image<1024> image = header_image(record);
    struct Place {
        std::size_t word, record_at;
    };
    // The pairs mark the ends of the copied runs: image words 0 to 15 come from byte 960 on, 16 to
    // 79 from byte 0, 80 to 93 from 1024, and 96 to 255 from 304. For instance, word 255 is 304 +
    // (255 - 96) * 4 = 940.
    const Place places[] = {{0, 960}, {15, 1020}, {16, 0}, {79, 252}, {80, 1024}, {81, 1028}, {93, 1076},
                            {94, 296}, {96, 304}, {255, 940}};
    for (const Place& p : places) EXPECT_EQ(image.u32(p.word * 4), record.u32(p.record_at)) << p.word;
}

TEST(ReplayHeaderImage, UnpacksBackLeavingTheUnstoredBytes) {
    const ReplayHeader record = numbered_record();
    Image<1024> image = header_image(record);
    // The constant is an offset in the whole head, so the image's start is taken off. The value
    // comes back at record byte 304, which is why the loop below passes over bytes 304 to 307.
    image.set_u32(head::notes_length - head::image, 0x1234);  // the head's notes length
    ReplayHeader back;
    // The filler shows which bytes unpacking leaves alone.
    for (std::size_t n = 0; n < header_record_size; ++n) back.set_u8(n, 0xEE);
    unpack_header_image(image.all(), back);
    for (std::size_t n = 0; n < header_record_size; ++n) {
        const bool unstored = (n >= 256 && n < 296) || (n >= 944 && n < 960);
        if (unstored) EXPECT_EQ(back.u8(n), 0xEE) << n;
        else if (n < 304 || n >= 308) {
            EXPECT_EQ(back.u8(n), record.u8(n)) << n;
        }
    }
    EXPECT_EQ(back.u32(304), 0x1234u);
    // A short image puts back its whole words only.
    ReplayHeader part;
    // Six bytes hold one whole word, which belongs at 960; the two left over must not reach 964.
    unpack_header_image(std::span(image.data(), 6), part);
    EXPECT_EQ(part.u32(960), record.u32(960));
    EXPECT_EQ(part.u32(964), 0u);
}

TEST(ReplaySeal, EnciphersWithDesInCbcInTheFilesByteOrder) {
    // FIPS 46-3's worked example: key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405, the
    // first block stored as the little-endian value.
    const std::uint64_t key = 0x133457799BBCDFF1ull;
    std::array<std::uint8_t, 16> bytes{};
    const std::uint64_t plain = 0x0123456789ABCDEFull, second = 0x1111111111111111ull;
    std::memcpy(bytes.data(), &plain, 8);
    std::memcpy(bytes.data() + 8, &second, 8);
    EXPECT_EQ(bytes[0], 0xEF);
    seal_blocks(bytes, key);
    std::uint64_t first_out, second_out;
    std::memcpy(&first_out, bytes.data(), 8);
    std::memcpy(&second_out, bytes.data() + 8, 8);
    EXPECT_EQ(first_out, 0x85E813540F0AB405ull);
    // The second block is XORed with the first block's output before it is enciphered. The first
    // block matches plain DES, so its chaining value is zero.
    EXPECT_EQ(second_out, cheats::des_seal(second ^ first_out, key));
}

TEST(ReplaySeal, TheCheckWordIsStoredAndTheSealedPartEnciphered) {
    ReplayHeader record = numbered_record();
    const ReplayHeader before = record;
    const std::uint32_t key = seal_header(record);
    EXPECT_EQ(key, check_word(before));
    for (std::size_t n = 256; n < header_record_size; ++n) ASSERT_EQ(record.u8(n), before.u8(n)) << n;
    // The check word must be in place before enciphering, since the sealed bytes include it.
    ReplayHeader plain = before;
    plain.set_u32(header::check_word, key);
    seal_blocks(plain.bytes_mut(0, 256), seal_key());
    EXPECT_EQ(std::memcmp(plain.data(), record.data(), 256), 0);
    // The check word follows every word from 1 to 62 and none past it.
    ReplayHeader changed = before;
    // Byte 248 lies in word 62, the last one covered. Bytes 252 and 0, changed further down, lie
    // in words 63 and 0, outside the check.
    changed.set_u8(248, changed.u8(248) ^ 1);
    EXPECT_NE(check_word(changed), check_word(before));
    changed = before;
    changed.set_u8(252, changed.u8(252) ^ 1);
    changed.set_u8(0, 0);
    EXPECT_EQ(check_word(changed), check_word(before));
    // The key is eight lower-case letters.
    const std::uint64_t k = seal_key();
    for (int n = 0; n < 8; ++n) {
        const auto letter = static_cast<char>(k >> (8 * n));
        EXPECT_TRUE(letter >= 'a' && letter <= 'z') << n;
    }
}

TEST(ReplaySeal, TheSealWordRotatesTheResultByTheKey) {
    struct Case {
        std::uint32_t state;
        std::int32_t result;
        std::uint32_t time;
        std::int32_t code;
    };
    // States 0 and 1 give -1 and -2 whatever the result. In state 2 a negative result is passed
    // on, and otherwise the time is given, held to at most 35999999.
    const Case codes[] = {{0, 5, 100, -1}, {1, 5, 100, -2}, {2, -7, 100, -7}, {2, 3, 12345, 12345},
                          {2, 3, 36000000, 35999999}, {2, 3, 35999999, 35999999}};
    for (const Case& c : codes) EXPECT_EQ(result_code(c.state, c.result, c.time), c.code) << c.time;
    EXPECT_EQ(seal_word(35999999, 0), 35999999u);
    // A rotation count wraps at 32, so key 33 turns the word by 1: 1 ^ 33 = 32 becomes 16. Key
    // 0x40 below turns it by 0.
    EXPECT_EQ(seal_word(1, 33), std::rotr(1u ^ 33u, 1));
    EXPECT_EQ(seal_word(-1, 0x40), ~0x40u);
}

TEST(ReplaySealedPart, RefusesASettingPastItsLastByte) {
    ReplayHeader record;
    EXPECT_TRUE(put_sealed(record, 252, 0x04030201, 4).ok());
    EXPECT_EQ(record.u32(252), 0x04030201u);
    // 253 + 4 passes byte 256, so nothing is written, not even the three bytes that would fit.
    const Status past = put_sealed(record, 253, 0xFFFFFFFF, 4);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, past_sealed_header);
    EXPECT_EQ(record.u32(252), 0x04030201u);
}

}  // namespace
}  // namespace zelk::race::replay_v2
