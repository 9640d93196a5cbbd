// The replay block reader: plain blocks against the block limit of the store's flags, packed
// blocks unpacked from their runs, and every damaged block logged and read as empty and failed.
#include <gtest/gtest.h>

#include <vector>

#include "race/replay/read_packed.hpp"
#include "files/paths/directories.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::drive {
namespace {

namespace store = race::viewer_buffers_store;
using Bytes = std::vector<std::uint8_t>;

struct ReadPackedTest : ::testing::Test {
    test::TempDir dir;
    test::ProgramLog log;
    store::BlockStore block;
    files::scratch::ScratchArea scratch;
    std::vector<files::FileId> open;

    void SetUp() override {
        install::reset_directories();
        ASSERT_TRUE(install::set_folder(0, dir.path().string() + "/").ok());
        install::set_install_mode(0);
    }
    void TearDown() override {
        for (files::FileId id : open) (void)files::close_file(id);
        install::reset_directories();
    }
    // A replay file of these bytes, open at its start.
    files::FileId file(const Bytes& bytes) {
        dir.write("files/block.rpl", bytes);
        const auto opened = files::open_file("files\\block.rpl", files::open_read);
        EXPECT_TRUE(opened.opened());
        open.push_back(opened.id);
        return opened.id;
    }
    static std::string damage(std::int32_t size, std::string_view reason) {
        return "replay: a block of " + std::to_string(size) + " bytes cannot be read (" + std::string(reason) +
               "); the file is damaged";
    }
    static const BlockRead failed;
};
const BlockRead ReadPackedTest::failed{0, true, std::nullopt};

TEST_F(ReadPackedTest, PlainBlocksUpToTheLimitOfTheFlags) {
    struct Case {
        std::uint32_t size;
        std::uint8_t four, eight;
        bool accepted;
    };
    const Case cases[] = {{0, 0, 0, true},       {10256, 0, 0, true},     {10257, 0, 0, false}, {11856, 1, 0, true},
                          {11856, 0, 0, false},  {11857, 1, 0, false},    {63732, 1, 1, true},  {63733, 0, 1, false}};
    for (const Case& c : cases) {
        log.clear();
        block.four_car = c.four;
        block.eight_car = c.eight;
        Bytes bytes(c.size);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        const BlockRead read = read_packed(block, scratch, file(bytes), static_cast<std::int32_t>(c.size));
        if (c.accepted) {
            EXPECT_EQ(read, (BlockRead{c.size, false, std::nullopt})) << c.size;
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), block.bytes->begin())) << c.size;
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(read, failed) << c.size;
            EXPECT_EQ(log.last(), damage(static_cast<std::int32_t>(c.size), "a replay block read past the block"));
        }
    }
}

TEST_F(ReadPackedTest, AShortFileIsTakenAsItComes) {
    const BlockRead read = read_packed(block, scratch, file(Bytes(100, 9)), 300);
    EXPECT_EQ(read, (BlockRead{100, false, std::nullopt}));
}

TEST(UnpackRuns, LiteralAndFillRuns) {
    const Bytes packed{0xFD, 'a', 'b', 'c', 4, 'x', 0, 'z'};
    EXPECT_EQ(*unpack_runs(packed), (Bytes{'a', 'b', 'c', 'x', 'x', 'x', 'x', 'x'}));
    EXPECT_TRUE(unpack_runs(Bytes{0}).value().empty());
    EXPECT_EQ(unpack_runs(Bytes{0x80, 1, 2}).error().text, "a packed run past its data") << "a literal run past the data";
    EXPECT_EQ(unpack_runs(Bytes{5}).error().text, "a packed run past its data") << "a fill run without its byte";
    EXPECT_EQ(*unpack_runs(Bytes{1, 'q'}), (Bytes{'q', 'q'})) << "the end of the bytes ends the block";
    // 8,193 fill runs of 128 bytes: 0x100080 bytes, refused before anything is unpacked.
    Bytes many;
    for (int i = 0; i < 8192; ++i) many.insert(many.end(), {127, 1});
    EXPECT_EQ(unpack_runs(many)->size(), 0x100000u) << "exactly 0x100000 passes";
    many.insert(many.end(), {127, 1});
    EXPECT_EQ(unpack_runs(many).error().text, "a packed run past 0x100000 bytes");
}

TEST_F(ReadPackedTest, PackedBlocksUnpackIntoTheStore) {
    const Bytes packed{0xFD, 'a', 'b', 'c', 4, 'x', 0};
    const BlockRead read = read_packed(block, scratch, file(packed), -static_cast<std::int32_t>(packed.size()));
    EXPECT_EQ(read, (BlockRead{8, false, false}));
    EXPECT_EQ(Bytes(block.bytes->begin(), block.bytes->begin() + 8), (Bytes{'a', 'b', 'c', 'x', 'x', 'x', 'x', 'x'}));

    const BlockRead empty = read_packed(block, scratch, file(Bytes{0, 0, 0}), -3);
    EXPECT_EQ(empty, (BlockRead{0, false, true}));
}

// A packed block ends as the writer ends it: the end byte, then at most three zero bytes to its
// stored size. A block cut short, whose stored size runs on into the next block or the tail, or
// one without its end byte, is damaged.
TEST_F(ReadPackedTest, APackedBlockCutShortIsDamaged) {
    const std::string cut = "a packed block that does not end where its size says";
    struct Case {
        const char* what;
        Bytes stored;
    };
    const Case cases[] = {
        {"no end byte", Bytes{0xFF, 7}},
        {"bytes after the end byte", Bytes{0xFF, 7, 0, 'Z', 'E', 'I', 'B', 0}},
        {"four zero bytes after the end byte", Bytes{0xFF, 7, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_packed(block, scratch, file(c.stored), -static_cast<std::int32_t>(c.stored.size())), failed);
        EXPECT_EQ(log.last(), damage(-static_cast<std::int32_t>(c.stored.size()), cut));
    }
    EXPECT_EQ(read_packed(block, scratch, file(Bytes{0xFF, 7, 0, 0}), -4), (BlockRead{1, false, false}))
        << "the writer's padding";
}

TEST_F(ReadPackedTest, DamagedPackedBlocksAreLoggedAndReadEmpty) {
    // More than the scratch holds.
    EXPECT_EQ(read_packed(block, scratch, file(Bytes(65537, 0)), -65537), failed);
    EXPECT_EQ(log.last(), damage(-65537, "a read past the scratch"));

    // A fill run whose control byte is the last byte read: 508 literal runs of 128, one of 2,
    // then the fill's control byte at 65,535.
    Bytes last;
    for (int run = 0; run < 508; ++run) {
        last.push_back(0x80);
        last.insert(last.end(), 128, 1);
    }
    last.insert(last.end(), {0xFE, 1, 1, 3});
    ASSERT_EQ(last.size(), 65536u);
    block.eight_car = 1;
    EXPECT_EQ(read_packed(block, scratch, file(last), -65536), failed);
    EXPECT_EQ(log.last(), damage(-65536, "a packed run past its data"));

    // Runs past the block limit are refused by the store after unpacking.
    block.eight_car = 0;
    Bytes long_run;
    for (int run = 0; run < 81; ++run) long_run.insert(long_run.end(), {0x7F, 1});  // 81 runs of 128: 10,368 bytes
    long_run.push_back(0);
    log.clear();
    EXPECT_EQ(read_packed(block, scratch, file(long_run), -static_cast<std::int32_t>(long_run.size())), failed);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "replay block: the unpacked replay bytes: 10368 bytes at 0 of 10256");
    EXPECT_EQ(lines[1], damage(-static_cast<std::int32_t>(long_run.size()), "bytes past the end of the replay block"));
}

TEST_F(ReadPackedTest, NoByteOfAnEarlierBlockIsTakenIn) {
    // An earlier block leaves fill runs in the scratch; the next block, shorter, lacks its
    // closing 0: it is refused, not run on into the earlier block's runs.
    (void)read_packed(block, scratch, file(Bytes{0xFE, 1, 2, 5, 9, 5, 9, 0}), -8);
    EXPECT_EQ(read_packed(block, scratch, file(Bytes{0xFF, 7}), -2), failed);
    const BlockRead read = read_packed(block, scratch, file(Bytes{0xFF, 7, 0, 0}), -4);
    EXPECT_EQ(read, (BlockRead{1, false, false}));
    EXPECT_EQ((*block.bytes)[0], 7);
}

// The eight-car layout's blocks are packed whole: one whose runs end by its stored size but
// unpack to less than a block (a block cut short that the runs do not show) is damaged, where
// the smaller layouts take what the runs give.
TEST_F(ReadPackedTest, AnEightCarBlockUnpacksToAWholeBlock) {
    // 497 fill runs of 128 bytes and one of 116: 63,732 bytes, the whole block.
    Bytes whole;
    for (int run = 0; run < 497; ++run) whole.insert(whole.end(), {0x7F, 3});
    whole.insert(whole.end(), {0x73, 3, 0});
    const Bytes short_by_one_run(whole.begin() + 2, whole.end());
    const auto size = [](const Bytes& b) { return -static_cast<std::int32_t>(b.size()); };
    block.four_car = 1;
    block.eight_car = 1;
    EXPECT_EQ(read_packed(block, scratch, file(whole), size(whole)), (BlockRead{63732, false, false}));
    EXPECT_EQ(read_packed(block, scratch, file(short_by_one_run), size(short_by_one_run)), failed);
    EXPECT_EQ(log.last(), damage(size(short_by_one_run), "a packed block that does not unpack to a whole block"));
    block.eight_car = 0;
    const Bytes four_car(whole.end() - 3 - 2 * 90, whole.end());
    EXPECT_EQ(read_packed(block, scratch, file(four_car), size(four_car)), (BlockRead{90 * 128 + 116, false, false}));
}

}  // namespace
}  // namespace zelk::drive
