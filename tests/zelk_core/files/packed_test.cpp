#include "zelk/core/files/packed.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "zelk/demo/files/packer.hpp"

namespace zelk::files::packed {
namespace {

using test::PackCode;

// A buffer of the loader's size with the file at its start.
struct Buffer {
    explicit Buffer(const std::vector<std::uint8_t>& file, std::size_t size = unpack_buffer_size)
        : bytes(size, 0xAA) {
        std::copy(file.begin(), file.end(), bytes.begin());
    }
    Result<std::uint32_t> unpack(std::uint32_t length) { return unpack_packed_file(bytes, length); }
    std::vector<std::uint8_t> bytes;
};

std::string refusal_of(const Result<std::uint32_t>& r) {
    return r.ok() ? "ok" : r.error().text;
}

TEST(Unpack, TheWorkedExample) {
    const std::vector<std::uint8_t> file = {0x53, 0x51, 0x53, 0x4C, 0,    0,    0,    0,    0,    0,    0,
                                            0,    5,    0,    0,    0,    0x67, 0x45, 0x23, 0xF1, 0xFF, 0xDF,
                                            0x03, 0x84, 0x00, 0xA0, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x50};
    Buffer buffer(file);
    auto got = buffer.unpack(32);
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(*got, 20u);
    const std::vector<std::uint8_t> expected = {0x78, 0x56, 0x34, 0x12, 0,    0,    0, 0, 0x78, 0x56,
                                                0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0,    0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.bytes.begin()));
    // the same stream from the test packer
    EXPECT_EQ(test::pack_codes({{PackCode::Literal32, 0x12345678},
                                {PackCode::Zero},
                                {PackCode::Back8, 1},
                                {PackCode::Literal28, 0x0FFFFFFF},
                                {PackCode::Literal17, 5}}),
              file);
}

TEST(Unpack, LiteralsExtendAndFarCopiesReach) {
    std::vector<PackCode> codes = {{PackCode::Literal28, 0x8000000}, {PackCode::Literal17, 0x10000}};
    for (int i = 0; i < 4095; ++i) codes.push_back({PackCode::Zero});
    codes.push_back({PackCode::Back12, 4095});  // d = 4095 copies the word 4,096 back
    const auto file = test::pack_codes(codes);
    Buffer buffer(file);
    auto got = buffer.unpack(static_cast<std::uint32_t>(file.size()));
    ASSERT_TRUE(got.ok()) << got.error().text;
    auto word = [&](std::size_t i) {
        std::uint32_t w;
        std::memcpy(&w, buffer.bytes.data() + 4 * i, 4);
        return w;
    };
    EXPECT_EQ(word(0), 0xF8000000u);
    EXPECT_EQ(word(1), 0x00010000u);
    EXPECT_EQ(word(4097), 0x00010000u);
    EXPECT_EQ(*got, 4u * 4098);
}

TEST(Unpack, OddLengthsKeepTheirFirstBytes) {
    // One byte before a packed file makes a length of 21: the byte stays, the five words move
    // to the end and the output starts after the byte.
    std::vector<std::uint8_t> shifted = {0xEE};
    for (std::uint8_t b : test::pack_codes({{PackCode::Literal17, 7}})) shifted.push_back(b);
    Buffer buffer(shifted, 64);
    // the count is the buffer's bytes 12 to 15
    buffer.bytes[12] = 1, buffer.bytes[13] = 0, buffer.bytes[14] = 0, buffer.bytes[15] = 0;
    auto got = buffer.unpack(21);
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(*got, 5u);
    EXPECT_EQ(buffer.bytes[0], 0xEE);
    EXPECT_EQ(buffer.bytes[1], 7);
}

TEST(Unpack, Refusals) {
    const auto five = std::vector<PackCode>(5, {PackCode::Literal17, 1});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::uint32_t length;
        const char* refusal;
    };
    auto with = [&](std::vector<PackCode> codes, std::int64_t count = -1) {
        return test::pack_codes(codes, count);
    };
    std::vector<PackCode> back4 = five, back5 = five;
    back4.push_back({PackCode::Back8, 4});
    back5.push_back({PackCode::Back8, 5});
    std::vector<Case> cases = {
        {"larger than the buffer", {}, unpack_buffer_size + 1, "a packed file larger than its buffer"},
        {"no words", with({}, 0), 16, "a packed file of no dwords: the original counts round"},
        {"short file",
         {'S', 'Q', 'S', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 9},
         13,
         "a packed stream read past the buffer"},
        {"stream ends early", with(five, 40), 0, "a packed stream read past the buffer"},
        {"copy before the start", with(back5), 0, "a packed stream referring back past the buffer"},
        {"far copy before the start", with({{PackCode::Back12, 0}}), 0,
         "a packed stream referring back past the buffer"},
    };
    for (Case& c : cases) {
        if (c.length == 0) c.length = static_cast<std::uint32_t>(c.file.size());
        Buffer buffer(c.file);
        EXPECT_EQ(refusal_of(buffer.unpack(c.length)), c.refusal) << c.name;
    }
    Buffer good(with(back4));
    auto copied = good.unpack(static_cast<std::uint32_t>(with(back4).size()));
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(good.bytes[20], 1);  // d = 4 copies the first word
}

TEST(Unpack, AWholeBufferFileIsAccepted) {
    // The file fills the buffer; its count is 1 and its stream starts with a zero bit.
    Buffer buffer({'S', 'Q', 'S', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    std::fill(buffer.bytes.begin() + 16, buffer.bytes.end(), 0);
    auto got = buffer.unpack(static_cast<std::uint32_t>(unpack_buffer_size));
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(*got, 4u);
}

TEST(Unpack, OutputPastTheBufferIsRefused) {
    // A small buffer: zero codes keep writing until the next word would pass the end.
    const std::size_t size = 64;
    std::vector<std::uint8_t> file = {'S', 'Q', 'S', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0};
    Buffer buffer(file, size);
    EXPECT_EQ(refusal_of(buffer.unpack(20)), "a packed stream writing past the buffer");
    file[12] = 16;  // 16 words fill the 64 bytes exactly; the stream (moved to the end) is read first
    Buffer fits(file, size);
    EXPECT_EQ(refusal_of(fits.unpack(20)), "ok");
}

TEST(Unpack, BrokenStreamsNeverLeaveTheBuffer) {
    // Random streams over a small buffer with guard bytes around it: every outcome is a result or
    // a refusal, and the guards stay untouched.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        const std::size_t size = 256;
        std::vector<std::uint8_t> area(size + 64, 0x5A);
        std::span<std::uint8_t> buffer(area.data() + 32, size);
        const std::uint32_t length = next() % (size + 1);
        for (std::uint32_t i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(next() >> 24);
        auto got = unpack_packed_file(buffer, length);
        if (got.ok()) {
            EXPECT_LE(*got, size);
        }
        for (std::size_t i = 0; i < 32; ++i) {
            ASSERT_EQ(area[i], 0x5A);
            ASSERT_EQ(area[size + 32 + i], 0x5A);
        }
    }
}

}  // namespace
}  // namespace zelk::files::packed
