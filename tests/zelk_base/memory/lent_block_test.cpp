/*
 * Tests byte access to memory held as 32-bit words, where byte k is bits 8 * (k % 4) and up of
 * word k / 4. Reads and writes take a block length in bytes that may end inside a word, and must
 * leave alone the bytes outside the named range even when other threads write into the same word.
 * The field check and ByteSource cover the neighbouring rule that a range past the end is refused
 * or cut short rather than read.
 */
#include "zelk/base/memory/lent_block.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/byte_source.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk {
namespace {

TEST(LentBlock, ReadsWholeWordsThenTheLastPartialWordByteByByte) {
    // 10 bytes: two whole words, then bytes 8 and 9 in a third word.
    std::array<std::uint32_t, 3> words{0x03020100, 0x07060504, 0xEEEE0908};
    std::array<std::uint8_t, 4> out{};
    shared_memory::read_bytes(words, 10, 6, out.data(), 4);
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{6, 7, 8, 9}));
    // 8 + 3 is 11, past the block's 10 bytes, though the third word would still have room: the
    // byte length is the limit, not the word count.
    EXPECT_THROW(shared_memory::read_bytes(words, 10, 8, out.data(), 3), Panic);
}

TEST(LentBlock, WritesKeepTheBytesAroundThem) {
    std::array<std::uint32_t, 3> words{0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    shared_memory::write_bytes(words, 10, 3, bytes, 7);  // bytes 3..9: tail of word 0, word 1, bytes 8, 9
    // Byte 3 is the top byte of word 0, so only 0xAA000000 becomes 0x01000000.
    EXPECT_EQ(words[0], 0x01AAAAAAu);
    EXPECT_EQ(words[1], 0x05040302u);
    // Bytes 8 and 9 take the values 6 and 7 in the low half; the high half is past the block and
    // stays 0xAAAA.
    EXPECT_EQ(words[2], 0xAAAA0706u);
}

// Every start and count inside blocks of whole and of partial last words: a read gives the block's
// bytes in order, and a write changes exactly the bytes it names (the whole words in the middle
// go a word at a time, the ends byte by byte).
TEST(LentBlock, EveryRangeReadsAndWritesExactlyItsBytes) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{8}, std::size_t{13}, std::size_t{16}}) {
        // The division rounds up: 13 bytes need 4 words, and the spare one makes 5.
        const std::size_t word_count = (length + 3) / 4 + 1;  // one word past the block, never touched
        std::vector<std::uint32_t> start_words(word_count);
        // Multiplying by w + 1 gives each word a different pattern, so reading from the wrong word
        // shows up.
        for (std::size_t w = 0; w < word_count; ++w) start_words[w] = 0x9E3779B9u * static_cast<std::uint32_t>(w + 1);
        const auto byte_at = [](const std::vector<std::uint32_t>& words, std::size_t k) {
            return static_cast<std::uint8_t>(words[k / 4] >> (8 * (k % 4)));
        };
        for (std::size_t start = 0; start <= length; ++start) {
            for (std::size_t count = 0; start + count <= length; ++count) {
                std::vector<std::uint8_t> read(count, 0xCC);
                shared_memory::read_bytes(start_words, length, start, read.data(), count);
                for (std::size_t i = 0; i < count; ++i)
                    ASSERT_EQ(read[i], byte_at(start_words, start + i)) << length << " " << start << " " << count;

                std::vector<std::uint32_t> words = start_words;
                std::vector<std::uint8_t> bytes(count);
                for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
                shared_memory::write_bytes(words, length, start, bytes.data(), count);
                // The walk covers the spare word too, so a write that spills past the block is
                // caught.
                for (std::size_t k = 0; k < word_count * 4; ++k) {
                    const bool named = k >= start && k < start + count;
                    ASSERT_EQ(byte_at(words, k), named ? bytes[k - start] : byte_at(start_words, k))
                        << "block of " << length << ", bytes " << start << ".." << start + count << ", byte " << k;
                }
            }
        }
    }
}

// Four threads each own one byte of word 0. A plain load, change and store of the word would put
// back stale neighbours, so the final word is right only if each write changes its own byte
// atomically.
TEST(LentBlock, WritersOfDifferentBytesOfOneWordNeverUndoEachOther) {
    std::array<std::uint32_t, 2> words{};
    std::vector<std::thread> writers;
    for (std::uint8_t k = 0; k < 4; ++k) {
        writers.emplace_back([&words, k] {
            for (int i = 0; i < 20000; ++i) {
                const std::uint8_t b = static_cast<std::uint8_t>(i);
                shared_memory::write_bytes(words, 8, k, &b, 1);
            }
            // Each writer ends on a known value, 0x10 to 0x13, so byte k of the word must be 0x10
            // + k.
            const std::uint8_t last = 0x10 + k;
            shared_memory::write_bytes(words, 8, k, &last, 1);
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(words[0], 0x13121110u);
}

TEST(LentField, RefusalGoesStraightToTheProgramLog) {
    test::ProgramLines log;
    EXPECT_TRUE(pool::check_lent_field(64, 60, 4, "a surface's pixels").ok());
    auto refused = pool::check_lent_field(64, 61, 4, "a surface's pixels");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a field");
    // A 32-bit offset near its top does not wrap into the field.
    EXPECT_FALSE(pool::check_lent_field(64, 0xFFFFFFFF, 2, "a surface's pixels").ok());
    // Only the two refusals leave a line; 60 + 4 ends exactly at 64 and passes silently.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "pointers: a surface's pixels: 4 bytes at offset 0x3d, past the 0x40 bytes");
}

TEST(ByteSource, NeverReadsPastTheEnd) {
    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    ByteSource source{std::span<const std::uint8_t>(data)};
    EXPECT_EQ(source.byte_at(4, 0xFF), (std::pair<std::uint8_t, bool>{5, true}));
    EXPECT_EQ(source.byte_at(5, 0xFF), (std::pair<std::uint8_t, bool>{0xFF, false}));
    EXPECT_EQ(source.second(), 0u);
    // The four bytes from 1 are 2, 3, 4, 5, lowest first; from 2 only three are left, so there is
    // no value.
    EXPECT_EQ(source.u32_at(1), 0x05040302u);
    EXPECT_EQ(source.u32_at(2), std::nullopt);

    std::array<std::uint8_t, 4> out{};
    EXPECT_TRUE(source.copy(1, 4, out.data()));
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{2, 3, 4, 5}));
    out.fill(0);
    // A copy that runs out still delivers the bytes it has, 4 and 5, leaves the rest of the output
    // as it was, and returns false.
    EXPECT_FALSE(source.copy(3, 4, out.data()));
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{4, 5, 0, 0}));

    ByteSource owned{std::vector<std::uint8_t>{9, 8}};
    EXPECT_EQ(owned.byte_at(1, 0).first, 8);
}

}  // namespace
}  // namespace zelk
