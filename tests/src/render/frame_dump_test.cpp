// The frame dump and the fan hash: which frame is dumped, the file's layout byte for byte, the
// write's outcome in the log line, the hash's inputs and the SipHash it is made with.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "render/frame_dump.hpp"
#include "zelk/base/hash/siphash.hpp"
#include "zelk/platform/render/dev_checks.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::render {
namespace {

using draw_calls::DrawKind;
using draw_calls::DrawRecord;
using draw_calls::NotedDrawing;

// A frame of `fans` triangle fans (3 vertices each), optionally textured with texture (7, 1).
NotedDrawing frame(std::uint32_t fans, bool textured = false) {
    NotedDrawing d;
    // All the draws share this one snapshot, value-initialised, so every state in it is zero. The
    // fan hash test relies on that when it feeds 64 zeros.
    auto snapshot = std::make_shared<const draw_calls::StateSnapshotData>();
    for (std::uint32_t i = 0; i < fans; ++i) {
        // Fan i carries i in its first coordinate and in the low bits of its colour, so the fans
        // of a frame differ from each other.
        for (int v = 0; v < 3; ++v) d.vertices.push_back({float(i), float(v), 0.5f, 1, 0xFF000000u | i, 0, 0, 0});
        DrawRecord r;
        r.kind = textured ? DrawKind::TexturedFan : DrawKind::Fan;
        // The vertices lie one fan after the other: fan 2 owns the vertices 6, 7 and 8.
        r.first_vertex = 3 * i;
        r.vertex_count = 3;
        r.snapshot = snapshot;
        // The texture is 2 texels wide with an extent of 8 bytes, just what the fixture's lookup
        // hands back.
        if (textured) r.texture = {{0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 7, 1, 8, 2, 1, 8, 4};
        d.draws.push_back(r);
    }
    return d;
}

// Holds what a dump or a hash needs beside the drawing: a target, a folder to write to and a texel
// lookup that knows a single texture and counts its calls.
struct DumpTest : ::testing::Test {
    test::TempDir dir;
    std::uint32_t lookups = 0;
    std::array<std::uint8_t, 8> texels{1, 2, 3, 4, 5, 6, 7, 8};
    // Any key but (7, 1) counts as a texture that is gone. The answer points at the member texels,
    // so a test that changes them changes what the next lookup gives.
    TexelLookup lookup = [this](std::uint32_t id, std::uint32_t generation) -> std::optional<Texels> {
        ++lookups;
        if (id != 7 || generation != 1) return std::nullopt;
        return Texels{texels.data(), texels.size()};
    };
    draw_calls::DrawTarget target{1, 1024 * 4, 1024, 768, 0, 32};
    std::string path() const { return (dir.path() / "dump.bin").string(); }
    // A file that can't be opened reads as empty.
    std::vector<std::uint8_t> file() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(DumpSwitch, AnUnsigned32BitNumber) {
    struct Case {
        const char* value;
        std::optional<std::uint32_t> n;
    };
    // A leading plus is accepted and 4294967295 is the largest number; one more is refused instead
    // of wrapping to 0. No digits, a minus sign and an unset value give no number either.
    for (const Case& c : {Case{"2", 2}, Case{"+7", 7}, Case{"4294967295", 4294967295u}, Case{"4294967296", {}},
                          Case{"abc", {}}, Case{"-1", {}}, Case{"", {}}, Case{"+", {}}, Case{nullptr, {}}})
        EXPECT_EQ(dev::dump_frame_number(c.value), c.n) << (c.value ? c.value : "(unset)");
}

TEST_F(DumpTest, TheSecondLargeFrameIsDumpedByteForByte) {
    // The caller owns the counter, and only frames of 1000 fans or more raise it. The first large
    // frame below brings it to 1 and writes nothing, the second is number 2 and is dumped, the
    // third is past the number.
    std::atomic<std::uint32_t> counter{0};
    EXPECT_FALSE(dump_check(frame(999), target, 2, counter, lookup, path()));
    EXPECT_EQ(counter.load(), 0u) << "a frame of 999 fans does not count";
    EXPECT_FALSE(dump_check(frame(1000), target, 2, counter, lookup, path()));
    EXPECT_FALSE(std::filesystem::exists(path()));
    const NotedDrawing second = frame(1000);
    const auto line = dump_check(second, target, 2, counter, lookup, path());
    ASSERT_TRUE(line);
    const std::vector<std::uint8_t> bytes = dump_bytes(second, target, lookup);
    EXPECT_EQ(file(), bytes);
    // The fixed part is 28 bytes: 8 of magic, three words of target, the texture count and the
    // draw count. Each fan adds 268 bytes and three vertices of 32, so the file has 28 + 1000 *
    // 364 = 364028 bytes.
    EXPECT_EQ(bytes.size(), 8u + 12 + 4 + 4 + 1000 * (268 + 32 * 3));
    // The name in the line is fixed text; the file written here is dump.bin.
    EXPECT_EQ(*line, "platform_3d: flush 2 of 1000 fans dumped to zelk_frame_dump.bin (" + std::to_string(bytes.size()) +
                         " bytes, 0 textures): written");
    EXPECT_FALSE(dump_check(frame(1000), target, 2, counter, lookup, path())) << "once";

    // Starting at 1 makes the next large frame number 2. A failed write still gives a line, with
    // the system's reason in it.
    std::atomic<std::uint32_t> again{1};
    const auto failed = dump_check(frame(1000), target, 2, again, lookup, (dir.path() / "no such folder" / "x").string());
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("): failed: No such file or directory"), std::string::npos) << *failed;
}

TEST_F(DumpTest, TheFilesLayout) {
    NotedDrawing d = frame(1, true);
    DrawRecord clear;
    clear.kind = DrawKind::Clear;
    clear.left = 1, clear.top = 2, clear.right = 3, clear.bottom = 4;
    // The clear goes in front, so the draws come out as clear, fan, fan.
    d.draws.insert(d.draws.begin(), clear);
    d.draws.push_back(d.draws.back());  // the same texture again: one texture record
    const std::vector<std::uint8_t> b = dump_bytes(d, target, lookup);
    // Reads a little-endian word. The top byte is widened to unsigned before the shift, because
    // 0xFF << 24 doesn't fit a signed int.
    const auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "ZELKDUMP");
    EXPECT_EQ(u32(8), 1024u);
    EXPECT_EQ(u32(16), 32u);
    // The texture count at 20 is followed by a record of nine words, from 24 to 59, and then by
    // the texels.
    EXPECT_EQ(u32(20), 1u) << "one texture";
    EXPECT_EQ(u32(24), 2u) << "its width";
    EXPECT_EQ(u32(40), 0xFFu) << "its first mask";
    EXPECT_EQ(u32(56), 8u) << "its extent word";
    EXPECT_EQ(b[60], 1) << "then its texels";
    const std::size_t draws = 60 + texels.size();
    // The draw count comes first, then the clear in 20 bytes: its kind and its four sides, the
    // bottom one at draws + 20. The first fan starts at draws + 24.
    EXPECT_EQ(u32(draws), 3u);
    EXPECT_EQ(u32(draws + 4), 2u) << "a clear";
    EXPECT_EQ(u32(draws + 20), 4u);
    EXPECT_EQ(u32(draws + 24), 1u) << "a fan";
    EXPECT_EQ(u32(draws + 28), 3u);
    // The last word of a fan's 364 bytes is its place in the file's texture table, not the
    // texture's id.
    EXPECT_EQ(u32(draws + 24 + 268 + 96 - 4), 0u) << "texture index 0";
    EXPECT_EQ(b.size(), draws + 4 + 20 + 2 * (268 + 96));

    NotedDrawing gone = frame(1, true);
    gone.draws[0].texture.texture_id = 9;
    // A texture the lookup doesn't know ends the process with code 1. EXPECT_EXIT runs the call in
    // a child process, so the test itself goes on.
    EXPECT_EXIT((void)dump_bytes(gone, target, lookup), ::testing::ExitedWithCode(1), "");
}

TEST_F(DumpTest, TheFanHashFeedsDrawsStatesAndTexturesOnce) {
    // A plain fan: the byte 1, each vertex as 8 then its 32 bytes, 64 then the states, then 0.
    const NotedDrawing plain = frame(1);
    // The expected hash is built by hand with the same writes in the same order; a write left out
    // or moved gives another value.
    hash::SipHasher13 expected(0, 0);
    const std::uint8_t one = 1;
    expected.write({&one, 1});
    for (const auto& v : plain.vertices) {
        expected.write_u64(8);
        expected.write({reinterpret_cast<const std::uint8_t*>(&v), sizeof v});
    }
    expected.write_u64(64);
    for (int s = 0; s < 64; ++s) expected.write_u32(0);
    expected.write_u64(0);
    EXPECT_EQ(fan_hash(plain, lookup), expected.finish());

    // Two fans with the same texture.
    const NotedDrawing twice = frame(2, true);
    lookups = 0;
    const std::uint64_t textured = fan_hash(twice, lookup);
    EXPECT_EQ(lookups, 1u) << "the texture is hashed once";
    texels[7] = 99;  // inside the extent of 8 bytes: the hash changes
    EXPECT_NE(fan_hash(twice, lookup), textured);

    std::atomic<std::uint32_t> counter{0};
    const std::string line = fan_hash_line(plain, counter, lookup);
    EXPECT_EQ(line, fmt::format("fan hash 0: 1 commands, {:016x}", expected.finish()));
    // The line shows the counter before it is raised, so the first is 0 and this one is 1.
    EXPECT_EQ(fan_hash_line(plain, counter, lookup).substr(0, 11), "fan hash 1:");
}

TEST(SipHash, PublishedVectorsAndPinnedValues) {
    // The reference vectors of SipHash-2-4 with the key 00 01 .. 0f over messages 00 01 .. (n - 1).
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    std::array<std::uint8_t, 16> message{};
    for (std::uint8_t i = 0; i < 16; ++i) message[i] = i;
    struct Case {
        std::size_t length;
        std::uint64_t hash;
    };
    // The lengths lie around the 8-byte words SipHash reads: nothing, one byte, exactly one word,
    // and one word with seven bytes left over.
    for (const Case& c : {Case{0, 0x726fdb47dd0e0e31ull}, Case{1, 0x74f839c593dc67fdull}, Case{8, 0x93f5f5799a932462ull},
                          Case{15, 0xa129ca6149be45e5ull}}) {
        // A new hasher for each case, since a hasher carries the state of all that was written to
        // it.
        hash::SipHasher24 h(k0, k1);
        h.write({message.data(), c.length});
        EXPECT_EQ(h.finish(), c.hash) << c.length;
    }
    // SipHash-1-3 with the key (0, 0), as the fan hash uses it: values pinned.
    hash::SipHasher13 empty(0, 0);
    EXPECT_EQ(empty.finish(), 0xd1fba762150c532cull);
}

}  // namespace
}  // namespace zelk::render
