/*
 * Covers the path from a typed cheat code to its bit, and the sealed code made from a race time.
 * find_cheat compares typed text with a packed list through a character table, giving a bit, no
 * match, or an error for a malformed list. The game's own list needs the typed text passed through
 * turned_13 first. On the time side, time_word marks times driven with certain cheats, time_block
 * packs the fields into 64 bits, and time_code depends on both those fields and a key.
 */
#include "zelk/core/saves/cheats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::cheats {
namespace {

// A cheat list of (code, bit) entries, ended by an empty code, in a 300-byte list.
std::vector<std::uint8_t> cheat_list(std::initializer_list<std::pair<std::string, std::uint8_t>> entries,
                                     bool ended = true) {
    std::vector<std::uint8_t> list;
    for (const auto& [code, bit] : entries) {
        list.insert(list.end(), code.begin(), code.end());
        list.push_back(0);
        list.push_back(bit);
    }
    if (ended) list.push_back(0);
    // A list longer than cheat_list_size is not cut. The padding is not zero, so it cannot pass
    // for the empty code that ends a list.
    list.resize(std::max<std::size_t>(list.size(), cheat_list_size), 0xEE);
    return list;
}

// Small letters read as capitals, as a menu's character table folds them.
CharTable folding_table() {
    CharTable table;
    for (std::size_t b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return table;
}

TEST(CheatList, CodesFoundThroughTheCharacterTable) {
    const CharTable table = folding_table();
    const auto list = cheat_list({{"GRAVEL", 3}, {"NIGHTOWL", 13}, {"WIDE", 40}});
    struct Case {
        std::string typed;
        // Three outcomes are kept apart: a bit, an empty optional for an unknown code, and an
        // error. The bit 40 of WIDE is an error when that code matches; NIGHTOWK is searched past
        // it in the same list without one.
        Result<std::optional<std::uint8_t>> outcome;
    } cases[] = {
        {"gravel", std::optional<std::uint8_t>(3)},
        {"NIGHTOWL", std::optional<std::uint8_t>(13)},
        {"NIGHTOWK", std::optional<std::uint8_t>()},  // differs in its last character
        {"NIGHTOW", std::optional<std::uint8_t>()},
        {"NIGHTOWLS", std::optional<std::uint8_t>()},
        {"WIDE", Error::bad_input("a cheat bit past 31")},
    };
    for (const Case& c : cases) {
        const auto found = find_cheat(list, c.typed, table);
        ASSERT_EQ(found.ok(), c.outcome.ok()) << c.typed;
        if (found.ok()) EXPECT_EQ(*found, *c.outcome) << c.typed;
        else EXPECT_EQ(found.error(), c.outcome.error()) << c.typed;
    }

    // A list of 64 codes without its end, and one that runs past its 300 bytes.
    std::vector<std::uint8_t> no_end;
    // 64 entries of three bytes take 192 bytes, well inside the list, so it is the count of
    // entries that stops this search and not the size.
    for (int i = 0; i < 64; ++i) no_end.insert(no_end.end(), {'A', 0, 1});
    no_end.resize(cheat_list_size, 0xEE);
    EXPECT_EQ(find_cheat(no_end, "ZZ", table).error(), Error::bad_input("a cheat list without its end in 64 entries"));
    std::vector<std::uint8_t> long_code(cheat_list_size, 'Q');
    EXPECT_EQ(find_cheat(long_code, "ZZ", table).error(), Error::bad_input("a cheat name past the list's end"));
    std::vector<std::uint8_t> no_bit(cheat_list_size, 'Q');
    // The zero in the last byte ends the name, which leaves the bit to be read one byte past the
    // list.
    no_bit[cheat_list_size - 1] = 0;
    EXPECT_EQ(find_cheat(no_bit, "ZZ", table).error(), Error::bad_input("a cheat bit past the list's end"));
}

// The game's own list is kept turned by 13 and read through the case folding: a code typed in any
// case is found once turned, a code with more letters is not, and the list ends within its bounds.
TEST(CheatList, TheGamesListFindsTurnedCodesInAnyCase) {
    EXPECT_EQ(turned_13("TaterTot-9 z"), "GngreGbg-9 m");
    // Turning by 13 twice moves a letter through all 26 and back, so one function both hides and
    // restores a code.
    EXPECT_EQ(turned_13(turned_13("Mirror World")), "Mirror World");
    const CharTable& folding = case_folding_table();
    // The pairs sit at the edges of the folded ranges: '@' and '[' next to the capitals stay as
    // they are, and so does 0xD7 between 0xD6 and 0xDE, which both rise by 0x20. This table folds
    // to small letters, where folding_table folds to capitals.
    const std::pair<std::uint8_t, std::uint8_t> folds[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {0xC0, 0xE0}, {0xD6, 0xF6},
        {0xD7, 0xD7}, {0xDE, 0xFE}, {0xDF, 0xDF}, {0xFF, 0xFF}};
    for (const auto& [byte, folded] : folds) EXPECT_EQ(folding[byte], folded) << int(byte);

    const auto& list = game_cheat_list();
    struct Case {
        std::string typed;
        std::optional<std::uint8_t> bit;
    } cases[] = {
        {"tatertot", 2}, {"TATERTOT", 2}, {"TaterTot", 2}, {"mirrorworld", 18}, {"allthemaps", 0},
        {"tatertots", std::nullopt}, {"tater", std::nullopt}, {"", std::nullopt}, {"no such code", std::nullopt},
    };
    for (const Case& c : cases) {
        // Turning keeps a letter's case, so folding can come after it: TaterTot becomes GngreGbg,
        // tatertot becomes gngregbg, and both fold alike. The empty typed code must not match the
        // empty code that closes a list.
        const auto found = find_cheat(list, turned_13(c.typed), folding);
        ASSERT_TRUE(found.ok()) << c.typed << ": " << found.error().text;
        EXPECT_EQ(*found, c.bit) << c.typed;
    }
}

TEST(CheatList, LoopModeValue) {
    EXPECT_EQ(loop_mode_value(0b10, 1), 5u);
    EXPECT_EQ(loop_mode_value(0, 0), 1u);
    EXPECT_EQ(loop_mode_value(0b01, 1), 0u);
}

TEST(TimeCode, TimeWordMarksCheatedTimes) {
    // Times are capped at 35,999,999. Bits 13, 14 and 16 negate the time; bit 18 or a patch value
    // of 1 also clears bit 30 of the negated word. With bits 16 and 18 together bit 30 stays set,
    // so bit 16 takes precedence. Bit 15 alone marks nothing.
    struct Case {
        std::uint32_t time, bits, patch, word;
    } cases[] = {
        {61'234, 0, 0, 61'234},
        {40'000'000, 0, 0, 35'999'999},
        {61'234, 1u << 13, 0, 0u - 61'234},
        {61'234, 1u << 14, 0, 0u - 61'234},
        {61'234, (1u << 16) | (1u << 18), 0, 0u - 61'234},
        {61'234, 1u << 18, 0, (0u - 61'234) & ~(1u << 30)},
        {61'234, 0, 1, (0u - 61'234) & ~(1u << 30)},
        {61'234, 1u << 15, 0, 61'234},
    };
    for (const Case& c : cases) EXPECT_EQ(time_word(c.time, c.bits, c.patch), c.word) << c.time << " " << c.bits;

    const std::uint64_t block = time_block({61'234, 7, 12, 3});
    EXPECT_EQ(block & 0xFFFFFFFFu, 61'234u);
    EXPECT_EQ(block >> 32 & 0xFF, 7u);
    EXPECT_EQ(block >> 40 & 0xFF, 12u);
    EXPECT_EQ(block >> 48 & 0xFF, 3u);
    // The top byte depends on the other fields: one more on the time has to change it.
    EXPECT_NE(block >> 56, (time_block({61'235, 7, 12, 3}) >> 56));
}

TEST(TimeCode, DesKnownAnswersAndTheSeal) {
    struct Vector {
        std::uint64_t key, plain, sealed;
    } vectors[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
        {0x0101010101010101, 0x0000000000000001, 0x166B40B44ABA4BD6},
    };
    // des_seal takes the plain block first and the key second, the reverse of the order in Vector.
    for (const Vector& v : vectors) EXPECT_EQ(des_seal(v.plain, v.key), v.sealed) << std::hex << v.plain;

    const TimeCodeFields fields{61'234, 7, 12, 3};
    EXPECT_EQ(time_code(fields, default_time_code_key), time_code(fields, default_time_code_key));
    // DES ignores the lowest bit of each key byte. 0x0200 flips the bit above it, so the key
    // really differs; flipping 0x0100 would leave the code the same.
    EXPECT_NE(time_code(fields, default_time_code_key), time_code(fields, default_time_code_key ^ 0x0200));
    EXPECT_NE(time_code(fields, default_time_code_key), time_code({61'234, 7, 12, 4}, default_time_code_key));
}

}  // namespace
}  // namespace zelk::cheats
