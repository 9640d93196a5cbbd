/*
 * Checks that read_options_block places pieces of the given sizes one after another from byte 16
 * and then looks for four '#' bytes.
 */
#include "zelk/core/saves/kept.hpp"

#include <gtest/gtest.h>

namespace zelk::kept {
namespace {

std::vector<std::uint8_t> block_of(std::size_t length, std::size_t mark_at) {
    std::vector<std::uint8_t> block(length, 0);
    for (std::size_t i = mark_at; i < mark_at + 4 && i < length; ++i) block[i] = '#';
    return block;
}

TEST(OptionsBlock, PiecesPlacedAndTheEndMarkRead) {
    const std::size_t sizes[] = {4, 8};
    auto read = read_options_block(block_of(32, 28), sizes);
    ASSERT_TRUE(read.ok());
    // The second piece starts at 16 + 4 = 20 and ends at 28, and the mark brings the least length
    // to 32. A wrong mark is reported in the result, while a block of 31 bytes is an error.
    EXPECT_EQ(read->pieces, (std::vector<PiecePlace>{{16, 4}, {20, 8}}));
    EXPECT_TRUE(read->end_mark);

    auto wrong = block_of(32, 28);
    wrong[31] = '$';
    EXPECT_FALSE(read_options_block(wrong, sizes)->end_mark);

    EXPECT_EQ(read_options_block(block_of(31, 27), sizes).error(),
              Error::bad_input("an options block too short for its pieces"));
    auto empty = read_options_block(block_of(20, 16), {});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->pieces.empty());
    EXPECT_TRUE(empty->end_mark);
    EXPECT_FALSE(read_options_block(block_of(19, 16), {}).ok());
}

}  // namespace
}  // namespace zelk::kept
