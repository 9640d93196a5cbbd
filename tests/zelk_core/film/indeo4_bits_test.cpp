/*
 * Checks the parts an Indeo 4 decoder reads its data with: the bit reader, the code books and the
 * fixed tables. Codes are written with the test bit writer and read back through a built book,
 * which ties the writer, the reader and the book together. The choice test keeps one choice object
 * across several reads, so the order of its calls matters. The table tests look at orders, steps
 * and maps directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "zelk/core/film/indeo4/code_books.hpp"
#include "zelk/core/film/indeo4/tables.hpp"
#include "zelk/demo/files/indeo4_films.hpp"

namespace zelk::film::indeo4 {
namespace {

TEST(Indeo4Bits, ReadsLowBitsFirstAndZerosPastTheEnd) {
    const std::vector<std::uint8_t> bytes{0xB5, 0x01};
    Indeo4Bits bits(bytes);
    // 0xB5 is 10110101 in binary. Taken from the low end this gives 1, then 010, and leaves 1011
    // for the next read.
    EXPECT_EQ(bits.read(1), 1u);
    EXPECT_EQ(bits.read(3), 0b010u);
    // Only 12 bits are left, so the thirteenth reads as zero. Peeking moves nothing, and the read
    // of 6 below starts at the same place.
    EXPECT_EQ(bits.peek(13), 0x1Bu);  // 1011 then 1 from the second byte
    EXPECT_EQ(bits.read(6), 0x1Bu);
    // The position is 10 here; a plain step of 32 would give 42, but it stops at 16 + 8 = 24.
    EXPECT_EQ(bits.read(32), 0u);     // past the end
    EXPECT_EQ(bits.position(), 24u);  // never more than 8 bits past
    EXPECT_EQ(bits.bits_left(), 0u);
    Indeo4Bits aligned(bytes);
    aligned.read(3);
    aligned.align();
    EXPECT_EQ(aligned.position(), 8u);
    // Odd symbols are positive and even ones negative: 5 gives (5 + 1) / 2 = 3 and 6 gives -(6 /
    // 2) = -3.
    EXPECT_EQ(signed_symbol(5), 3);
    EXPECT_EQ(signed_symbol(6), -3);
    EXPECT_EQ(signed_symbol(0), 0);
}

// The symbol each code of the descriptor reads as, with its length, through the built book.
void expect_codes_read_back(const Indeo4CodeBook& book, const std::vector<test::Iv41Code>& codes) {
    for (std::size_t symbol = 0; symbol < codes.size(); ++symbol) {
        test::LsbBitWriter w;
        w.put_code(codes[symbol].code, codes[symbol].length);
        // The ones behind the code show that a lookup wider than the code does not let later bits
        // change the symbol.
        w.put(0x1FFF, 13);  // whatever follows
        Indeo4Bits bits(w.bytes());
        const CodeSymbol read = read_symbol(bits, book);
        ASSERT_TRUE(read.found) << symbol;
        ASSERT_EQ(read.symbol, symbol);
        // A code of length 0 still moves the reader on by one bit.
        ASSERT_EQ(bits.position(), std::max(codes[symbol].length, 1u)) << symbol;
    }
}

TEST(Indeo4CodeBooks, CodesFollowTheRowDescriptors) {
    const CodeBookRef mb0 = build_code_book(macroblock_row_descriptors()[0]).value();
    const auto codes = test::iv41_codes(macroblock_row_descriptors()[0]);
    ASSERT_EQ(codes[0].length, 1u);
    EXPECT_EQ(codes[0].code, 0u);
    // The second row has the prefix 10 and four value bits, 6 in all, which gives the 16 symbols
    // from 1 to 16.
    for (std::size_t s = 1; s <= 16; ++s) {
        EXPECT_EQ(codes[s].length, 6u);
        EXPECT_EQ(codes[s].code >> 4, 0b10u);
    }
    expect_codes_read_back(*mb0, codes);
    for (std::size_t set = 0; set < 8; ++set) {
        // The checks fail inside the helper, so the trace tells which of the sets was being read.
        SCOPED_TRACE(set);
        expect_codes_read_back(*build_code_book(block_row_descriptors()[set]).value(),
                               test::iv41_codes(block_row_descriptors()[set]));
        expect_codes_read_back(*build_code_book(macroblock_row_descriptors()[set]).value(),
                               test::iv41_codes(macroblock_row_descriptors()[set]));
    }

    // One row of 13 bits has room for far more codes than a book keeps: just symbols 0 to 255 get
    // an entry.
    const std::uint8_t thirteen[] = {13};
    const CodeBookRef wide = build_code_book(thirteen).value();
    std::size_t filled = 0, most = 0;
    // An entry holds the length in its low four bits and the symbol plus one above them, so that 0
    // can mean no code. Symbol 255 with 13 bits is 256 * 16 + 13 = 4109.
    for (std::uint16_t entry : wide->entries) {
        if (entry == 0) continue;
        ++filled;
        EXPECT_EQ(entry & 15, 13);
        most = std::max<std::size_t>(most, (entry >> 4) - 1);
    }
    EXPECT_EQ(filled, 256u);
    EXPECT_EQ(most, 255u);
    const std::uint8_t fourteen[] = {14};
    EXPECT_EQ(build_code_book(fourteen).error(), damaged("a code book with a code too long"));
}

TEST(Indeo4CodeBooks, TheChoiceKeepsItsBookOnErrorsAndCachesCustomOnes) {
    const CodeBookSet set = build_code_book_set(block_row_descriptors());
    CodeBookChoice choice;
    // Each call writes its (value, bit count) pairs to a new stream, but reads into the same
    // choice, so what earlier calls chose or cached is still there.
    auto choose = [&](std::initializer_list<std::pair<std::uint32_t, unsigned>> fields, bool present = true) {
        test::LsbBitWriter w;
        for (const auto& [value, count] : fields) w.put(value, count);
        Indeo4Bits bits(w.bytes());
        return read_code_book_choice(bits, present, set, choice);
    };
    // With nothing sent the choice is book 7 of the set. A 7 sent in the stream announces a custom
    // book instead: a four-bit row count, then four bits for each row.
    ASSERT_TRUE(choose({}, false).ok());
    EXPECT_EQ(choice.chosen, set[7]);
    ASSERT_TRUE(choose({{3, 3}}).ok());
    EXPECT_EQ(choice.chosen, set[3]);

    // A custom book of two rows (3 then 4 bits), sent twice, is built once.
    ASSERT_TRUE(choose({{7, 3}, {2, 4}, {3, 4}, {4, 4}}).ok());
    const CodeBookRef custom = choice.chosen;
    EXPECT_NE(custom, set[3]);
    // Another choice in between shows that the cache outlives the custom book's time as the chosen
    // one.
    ASSERT_TRUE(choose({{1, 3}}).ok());
    ASSERT_TRUE(choose({{7, 3}, {2, 4}, {3, 4}, {4, 4}}).ok());
    EXPECT_EQ(choice.chosen, custom);  // the same book, not a rebuilt one

    EXPECT_EQ(choose({{7, 3}, {0, 4}}).error(), damaged("an empty custom code book"));
    EXPECT_EQ(choice.chosen, custom);
    EXPECT_EQ(choose({{7, 3}, {1, 4}, {14, 4}}).error(), damaged("a code book with a code too long"));
    EXPECT_EQ(choice.chosen, custom);
    // After the refusals the cache is empty, yet the earlier book stays chosen and usable.
    EXPECT_EQ(choice.cached, nullptr);
}

TEST(Indeo4Tables, ScansIndexAndTablesAsTheFormatLists) {
    auto scan = [](std::uint32_t n) {
        const auto order = scan_order(n);
        return order ? std::vector<std::uint8_t>(order->begin(), order->end()) : std::vector<std::uint8_t>{};
    };
    std::vector<std::uint8_t> rows8(64), rows4(16);
    std::iota(rows8.begin(), rows8.end(), 0);
    std::iota(rows4.begin(), rows4.end(), 0);
    for (std::uint32_t n : {2u, 10u, 11u, 12u, 13u, 14u}) EXPECT_EQ(scan(n), rows8) << n;
    EXPECT_EQ(scan(8), rows4);
    EXPECT_EQ(scan(0), scan(4));
    EXPECT_EQ(scan(5), scan(9));
    // Step 1 goes to place 8, one row down, and step 8 to place 1: this order runs down the
    // columns.
    EXPECT_EQ(scan(3)[1], 8);
    EXPECT_EQ(scan(3)[8], 1);
    EXPECT_EQ(scan(7), (std::vector<std::uint8_t>{0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}));
    EXPECT_EQ(scan(6), (std::vector<std::uint8_t>{0, 1, 4, 5, 8, 12, 2, 3, 9, 13, 6, 7, 10, 11, 14, 15}));
    EXPECT_TRUE(scan(15).empty());
    // A place listed twice would leave another one without its coefficient, so each order must
    // hold every place once.
    for (std::uint32_t n = 0; n < 15; ++n) {
        std::vector<std::uint8_t> sorted = scan(n);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, sorted.size() == 64 ? rows8 : rows4) << "scan " << n << " is a permutation";
    }

    // The index table, seen through the 4x4 tables' first steps.
    const std::uint16_t first_intra4[5] = {22, 129, 43, 43, 43};
    // Several matrix numbers share a table. Number 7 gives table 4, which exists for 4x4 blocks,
    // while number 9 gives table 5, which does not.
    const std::uint8_t index[22] = {0, 1, 0, 2, 1, 3, 0, 4, 1, 5, 0, 1, 6, 7, 8, 0, 1, 2, 2, 3, 3, 4};
    for (std::uint32_t m = 0; m < 22; ++m) {
        const auto table = quant_table(m, 4, true);
        EXPECT_EQ(table.has_value(), index[m] <= 4) << m;
        if (table) {
            EXPECT_EQ(table->steps[0], first_intra4[index[m]]) << m;
        }
    }
    EXPECT_FALSE(quant_table(22, 8, true).has_value());
    const auto inter0 = quant_table(0, 4, false).value().steps;
    EXPECT_EQ(std::vector<std::uint16_t>(inter0.begin(), inter0.end()),
              (std::vector<std::uint16_t>{107, 214, 257, 299, 214, 257, 299, 299, 257, 299, 299, 342, 299, 299, 342, 342}));
    // Tables 2, 3 and 4 all start with 43, so the first step cannot tell them apart; later steps
    // of table 3 are checked here.
    const auto intra3 = quant_table(5, 4, true).value().steps;
    EXPECT_EQ(intra3[3], 43);
    EXPECT_EQ(intra3[4], 171);
    // Matrix 12 is table 6 in the index above.
    const auto inter6 = quant_table(12, 8, false).value().steps;
    EXPECT_TRUE(std::all_of(inter6.begin(), inter6.end(), [](std::uint16_t s) { return s == 1707; }));
    EXPECT_EQ(quant_table(0, 8, true).value().steps[7], 726);
    EXPECT_EQ(quant_table(0, 8, true).value().steps[8], 0);  // not held

    EXPECT_EQ(run_value_map(8).end_of_block, 4);
    EXPECT_EQ(run_value_map(8).escape, 11);
    EXPECT_EQ(run_value_map(0).values[10], 4);
    EXPECT_FALSE(run_value_map(0).known[12]);
    EXPECT_EQ(common_picture_sizes[2].width, 160u);
    EXPECT_EQ(common_picture_sizes[6].height, 144u);
}

}  // namespace
}  // namespace zelk::film::indeo4
