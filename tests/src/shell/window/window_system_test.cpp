/*
 * Checks how a block of screen bytes is split into changed chunks and read back, and that the
 * frame clock measures the time between two calls.
 */
#include <gtest/gtest.h>

#include <thread>

#include "shell/window/window_system.hpp"

namespace zelk {
namespace {

TEST(ShellHelpers, ScreenBlocksAndTheirChunkMaps) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        std::size_t chunk, map;
    };
    // Only whole chunks count: 10 bytes in chunks of 4 give 2 flags, and a chunk of 11 gives none.
    // A chunk of 0 acts like 1 and does not divide by zero.
    for (const Case c : {Case{4, 2}, Case{0, 10}, Case{1, 10}, Case{11, 0}}) {
        const pool::ScreenBlock made = pool::screen_block(bytes, c.chunk);
        EXPECT_EQ(made.changed_chunks, std::vector<std::uint8_t>(c.map, 1)) << c.chunk;
        EXPECT_EQ(made.block.length, 10u);
    }
    const pool::ScreenBlock made = pool::screen_block(bytes, 4);
    EXPECT_EQ(pool::read_block(made.block, 10), bytes);
    EXPECT_EQ(pool::read_block(made.block, 3), (std::vector<std::uint8_t>{1, 2, 3}));
    // Reading one byte past the length panics and returns no shortened result.
    EXPECT_THROW(pool::read_block(made.block, 11), Panic);
}

TEST(ShellHelpers, TheFrameIntervalClock) {
    shell::frame_interval_us();  // the first call in a run gives none; any later one an interval
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto interval = shell::frame_interval_us();
    ASSERT_TRUE(interval);
    EXPECT_GE(*interval, 2000u);
}

}  // namespace
}  // namespace zelk
