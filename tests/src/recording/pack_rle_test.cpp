/*
 * Checks the run-length packing of a block into a file, and what is reported when the file takes
 * less than it was given. pack_rle writes to an open file and returns a size whose sign tells the
 * form: positive for the bytes as they are, negative for the packed form. The packed helper opens,
 * packs, closes and reads back, and the tests hand packed bytes to the reader's unpack_runs to see
 * that both sides agree. A write seam set by a test replaces the result of the real file write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "race/replay/read_packed.hpp"
#include "files/open/write_whole.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/recording.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::race::replay {
namespace {

namespace fs = std::filesystem;

class PackRle : public ::testing::Test {
  protected:
    // The old working directory is saved before the change, and the directories are reset after
    // it, so the relative name "block" lands in the temporary folder.
    PackRle() : before_(fs::current_path()) {
        fs::current_path(dir.path());
        install::reset_directories();
    }
    ~PackRle() override {
        // The seam is shared by the whole program, so one left set would cut short the writes of
        // later tests.
        files::set_write_seam({});
        fs::current_path(before_);
    }

    // Packs the bytes into a fresh file and gives what was stored and the file's bytes.
    std::pair<StoredSize, std::vector<std::uint8_t>> packed(const std::vector<std::uint8_t>& bytes) {
        const files::OpenOutcome out = files::open_file("block", files::open_write);
        EXPECT_TRUE(out.opened());
        const StoredSize stored = pack_rle(out.id, bytes);
        EXPECT_TRUE(files::close_file(out.id).ok());
        return {stored, dir.read("block")};
    }

    test::TempDir dir;
    fs::path before_;
};

// Makes bytes with no two neighbours equal, so no run can form: even places count up from 0 and
// odd places stay within 201 to 249. At the longest length used, 300, the even places reach only
// 149, so the two ranges never meet.
std::vector<std::uint8_t> distinct(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? i / 2 : 200 + i % 50);
    return bytes;
}

TEST_F(PackRle, StoresThePackedFormOnlyWhenItIsSmaller) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t size;
        std::vector<std::uint8_t> stored;  // the file's bytes when packed
    };
    // A run is a count byte and a value, the count being one less than the copies: 127 and 71
    // stand for 128 + 72 = 200 nines. Four zero bytes follow the last run. That tail is why two
    // equal bytes do not pay, and why 63732 zeros take 498 pairs and 4 bytes, 1000 in all.
    const Case cases[] = {
        {"two equal bytes", {7, 7}, 2, {}},
        {"200 equal bytes", std::vector<std::uint8_t>(200, 9), -8, {127, 9, 71, 9, 0, 0, 0, 0}},
        {"129 with no equal neighbours", distinct(129), 129, {}},
        {"a literal stops before a pair", {1, 2, 3, 3, 3}, 5, {}},
        {"a block image of zeros", std::vector<std::uint8_t>(63732, 0), -1000, {}},
    };
    for (const Case& c : cases) {
        const auto [stored, file] = packed(c.bytes);
        EXPECT_EQ(stored, (StoredSize{c.size, false})) << c.name;
        if (c.size > 0) {
            EXPECT_EQ(file, c.bytes) << c.name;
            continue;
        }
        ASSERT_EQ(file.size(), static_cast<std::size_t>(-c.size)) << c.name;
        if (!c.stored.empty()) {
            EXPECT_EQ(file, c.stored) << c.name;
        }
        const Result<std::vector<std::uint8_t>> unpacked = drive::unpack_runs(file);
        ASSERT_TRUE(unpacked.ok()) << c.name;
        EXPECT_EQ(*unpacked, c.bytes) << c.name;
    }
    // The packed form of a literal too long to pay is still what the reader unpacks.
    const std::vector<std::uint8_t> mixed = [] {
        std::vector<std::uint8_t> bytes = distinct(300);
        bytes.insert(bytes.end(), 1000, 4);
        return bytes;
    }();
    // The 1000 equal bytes take eight pairs, which saves far more than the 300 bytes without runs
    // cost, so the whole is stored packed.
    const auto [stored, file] = packed(mixed);
    EXPECT_LT(stored.size, 0);
    EXPECT_EQ(*drive::unpack_runs(file), mixed);
}

TEST_F(PackRle, AShortWriteGivesTheBytesWrittenAndItsFlag) {
    // The file takes three bytes, then none: the write stops there.
    int calls = 0;
    files::set_write_seam([&calls](files::FileId, std::span<const std::uint8_t>) -> std::optional<std::size_t> {
        return ++calls == 1 ? 3 : 0;
    });
    const auto [stored, file] = packed(std::vector<std::uint8_t>(200, 9));
    // The 200 nines would normally give -8. After a short write the size is the count of bytes
    // written, not negated, and the flag alone marks the failure.
    EXPECT_EQ(stored, (StoredSize{3, true}));
    calls = 0;
    const auto [plain, plain_file] = packed({1, 2, 3, 4, 5});
    EXPECT_EQ(plain, (StoredSize{3, true}));
}

TEST_F(PackRle, AFileThatIsNotOpenTakesNothing) {
    EXPECT_EQ(files::write_file_whole(0x7777, std::vector<std::uint8_t>(4, 1)), files::WholeWrite{});
    EXPECT_EQ(pack_rle(0x7777, std::vector<std::uint8_t>(4, 1)), (StoredSize{0, true}));
}

}  // namespace
}  // namespace zelk::race::replay
