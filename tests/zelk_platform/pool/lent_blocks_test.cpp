// The block pool: whole pages, the reuse of a free block that fits, zeroed pages on reuse, and
// the log line at each power of two of blocks mapped.
#include <gtest/gtest.h>

#include <cstring>

#include "zelk/platform/pool/lent_blocks.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::pool {
namespace {

TEST(LentBlocks, RequestsTakeWholePagesAndReuseAFreeBlockThatFits) {
    const LentBlock none = take_block(0);
    EXPECT_EQ(none.length, 4096u);
    const LentBlock small = take_block(4096), large = take_block(20480), middle = take_block(12288);
    for (const LentBlock& b : {small, large, middle}) give_back_block(b);
    // 5000 bytes want 8192: a free block of 8192 up to 16384 serves, not one of 4096 or 20480.
    const LentBlock taken = take_block(5000);
    EXPECT_NE(taken.address, small.address);
    EXPECT_NE(taken.address, large.address);
    EXPECT_GE(taken.length, 8192u);
    EXPECT_LE(taken.length, 16384u);
    // 100 bytes want 4096 and reuse nothing longer.
    EXPECT_EQ(take_block(100).length, 4096u);
    give_back_block(taken);
    give_back_block(none);
}

TEST(LentBlocks, AReusedBlockReadsAsZero) {
    LentBlock block = take_block(8192);
    std::memset(block.address, 0x5A, block.length);
    give_back_block(block);
    for (int i = 0; i < 4; ++i) {
        const LentBlock again = take_block(8192);
        for (std::size_t at = 0; at < again.length; at += 512) ASSERT_EQ(again.address[at], 0) << at;
    }
}

TEST(LentBlocks, TheCountOfMappedBlocksIsLoggedAtEachPowerOfTwo) {
    test::ProgramLog log;
    // Sizes no free block serves, so that each take maps a new block.
    std::uint64_t count = block_counts().blocks_mapped;
    std::size_t pages = 4096;
    std::vector<std::string> expected;
    do {
        const LentBlock b = take_block(pages * block_page);
        ++count;
        if ((count & (count - 1)) == 0) expected.push_back("pointers: the pool maps " + std::to_string(count) + " blocks");
        pages += 1;
        (void)b;
    } while ((count & (count - 1)) != 0 || expected.empty());
    std::vector<std::string> seen;
    for (const std::string& line : log.all_lines())
        if (line.rfind("pointers: the pool maps ", 0) == 0) seen.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(seen, expected);
    const std::string tail = "(the last made of " + std::to_string((pages - 1) * 4) +
                             " KiB; a free block keeps its addresses, not its memory)";
    const std::string last = log.all_lines().back();
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), tail.size())), tail);
}

}  // namespace
}  // namespace zelk::pool
