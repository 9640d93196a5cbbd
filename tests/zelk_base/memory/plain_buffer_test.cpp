#include "zelk/base/memory/plain_buffer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zelk/base/memory/polygon_entry.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace std::string_literals;

TEST(PlainBuffer, WholeTextWithItsNulFitsAndOneMoreByteIsRefusedUntouched) {
    test::ReportCatcher reports;
    PlainBuffer<256> buffer;
    const std::string text = std::string(255, 'a') + '\0';
    ASSERT_TRUE(plain_buffer::append_text(buffer, 0, text, "the title").ok());
    EXPECT_EQ(buffer.read_text().value(), std::string(255, 'a'));

    const auto before = *buffer.read();
    auto refused = plain_buffer::append_text(buffer, 0, std::string(257, 'b'), "the title");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "session: the title: 257 bytes at 0x0 of a 0x100-byte buffer");
    EXPECT_TRUE(*buffer.read() == before);
    EXPECT_EQ(buffer.flag(), 0);
}

TEST(PlainBuffer, LargeSharedTextChecksAgainstItsOwnSize) {
    test::ReportCatcher reports;
    auto buffer = std::make_unique<PlainBuffer<1024>>();
    EXPECT_TRUE(plain_buffer::append_text(*buffer, 1000, std::string(24, 'x'), "a shared text buffer").ok());
    EXPECT_EQ(buffer->read()->u8(1023), 'x');
    EXPECT_FALSE(plain_buffer::append_text(*buffer, 1000, std::string(25, 'y'), "a shared text buffer").ok());
    EXPECT_EQ(reports.last(), "session: a shared text buffer: 25 bytes at 0x3e8 of a 0x400-byte buffer");
    EXPECT_EQ(buffer->read()->u8(1000), 'x');
}

TEST(PlainBuffer, TextReadsStopAtTheFirstNulAndRefuseAFullBuffer) {
    PlainBuffer<38> buffer;
    ASSERT_TRUE(buffer.write_at(0, std::string(38, 'n'), "a caption").ok());
    auto no_end = buffer.read_text();
    ASSERT_FALSE(no_end.ok());
    EXPECT_EQ(no_end.error().text, "a text with no end in its buffer");

    ASSERT_TRUE(buffer.write_at(37, "\0"s, "a caption").ok());
    EXPECT_EQ(buffer.read_text().value(), std::string(37, 'n'));
    ASSERT_TRUE(buffer.write_at(0, "\0"s, "a caption").ok());
    EXPECT_EQ(buffer.read_text().value(), "");
}

TEST(PlainBuffer, BorrowConflictsStopTheThread) {
    PlainBuffer<35> buffer;
    {
        auto reading = buffer.read();
        EXPECT_THROW((void)buffer.write_at(0, "a", "a name"), Panic);
        EXPECT_EQ(buffer.read_text().value(), "");  // a second reader is fine
    }
    {
        auto writing = buffer.write();
        try {
            (void)buffer.read_text();
            FAIL();
        } catch (const Panic& p) {
            EXPECT_EQ(p.message(), "already mutably borrowed");
        }
    }
    EXPECT_EQ(buffer.flag(), 0);
}

TEST(PlainBuffer, RefusedWriteLeavesABorrowFlagAsItWas) {
    test::ReportCatcher reports;
    PlainBuffer<35> buffer;
    auto reading = buffer.read();
    EXPECT_FALSE(buffer.write_at(30, "123456", "a name").ok());  // refused before any borrow
    EXPECT_EQ(buffer.flag(), 1);
}

TEST(PlainBuffer, ByteAndTextTablesReachEveryKindThroughOnePattern) {
    PlainBuffer<41> text;
    const ByteOps& ops = byte_ops_of<PlainBuffer<41>>;
    EXPECT_EQ(ops.len(&text), 41u);
    EXPECT_EQ(ops.second(&text), 0u);
    ops.write_byte(&text, 40, 'z');
    EXPECT_EQ(ops.read_byte(&text, 40), 'z');
    EXPECT_THROW(ops.read_byte(&text, 41), Panic);
    EXPECT_THROW(ops.write_byte(&text, 41, 0), Panic);

    PlainBuffer<37> caption;
    const TextBufferOps& tops = text_ops_of<PlainBuffer<37>>;
    ASSERT_TRUE(tops.write_at(&caption, 0, "Rally\0"s, "a caption").ok());
    EXPECT_EQ(tops.read_text(&caption).value(), "Rally");
}

TEST(WordBytes, ReadsAndWritesOneByteOfTheWordLittleEndFirst) {
    WordBytes word{0x11223344};
    const ByteOps& ops = byte_ops_of<WordBytes>;
    EXPECT_EQ(ops.len(&word), 4u);
    EXPECT_EQ(ops.read_byte(&word, 0), 0x44);
    ops.write_byte(&word, 2, 0xAB);
    EXPECT_EQ(word.word, 0x11AB3344u);
    EXPECT_THROW(ops.read_byte(&word, 4), Panic);
}

TEST(WordTables, PairIsFlaggedAndTheLargeTableIsSixtyFourEntriesOfFour) {
    WordPair pair;
    const WordOps& pair_ops = word_ops_of<WordPair>;
    EXPECT_EQ(pair_ops.count(&pair), 2u);
    pair_ops.write_word(&pair, 1, 7);
    EXPECT_EQ(pair_ops.read_word(&pair, 1), 7u);
    EXPECT_THROW(pair_ops.read_word(&pair, 2), Panic);
    {
        auto reading = pair.read();
        EXPECT_THROW(pair_ops.write_word(&pair, 0, 1), Panic);
    }
    EXPECT_EQ(pair.flag(), 0);

    WordEntries64 table;
    const WordOps& ops = word_ops_of<WordEntries64>;
    EXPECT_EQ(ops.count(&table), 256u);
    ops.write_word(&table, 255, 0xDEADBEEF);  // word 3 of entry 63
    EXPECT_EQ(ops.read_word(&table, 255), 0xDEADBEEFu);
    EXPECT_THROW(ops.write_word(&table, 256, 0), Panic);
    static_assert(sizeof(WordEntries64) == 1024, "the plain table has no flag");
}

TEST(OptionsText, SixteenBytesFitWithNoNulAddedAndSeventeenAreRefused) {
    test::ReportCatcher reports;
    OptionsText16 text;
    ASSERT_TRUE(plain_buffer::write_16(text, "0123456789abcdef").ok());
    auto all = plain_buffer::get_options_text(text);
    EXPECT_EQ(std::string(all.begin(), all.end()), "0123456789abcdef");

    EXPECT_FALSE(plain_buffer::write_16(text, "0123456789abcdefg").ok());
    EXPECT_EQ(reports.last(), "session: an options text: 17 bytes at 0x0 of a 0x10-byte buffer");
}

TEST(OptionsText, SettersEndTheProgramOnATextLongerThanItsBuffer) {
    test::ReportCatcher reports;
    OptionsText64 text;
    plain_buffer::set_options_text(text, "Default\0"s);
    auto all = plain_buffer::get_options_text(text);
    EXPECT_EQ(std::string(all.begin(), all.begin() + 8), "Default\0"s);
    EXPECT_EQ(all[8], 0);

    try {
        plain_buffer::set_options_text(text, std::string(65, 'q'));
        FAIL();
    } catch (const Panic& p) {
        EXPECT_EQ(p.message(), "saves::options_state refused: past the end of a buffer");
    }
    EXPECT_EQ(reports.last(), "session: an options text: 65 bytes at 0x0 of a 0x40-byte buffer");
    EXPECT_EQ(plain_buffer::get_options_text(text)[0], 'D');

    OptionsText16 small;
    EXPECT_THROW(plain_buffer::set_options_text(small, std::string(17, 'q')), Panic);
}

TEST(JoinCText, FitsOnlyWhenTheNulFitsTheCapacityToo) {
    EXPECT_EQ(plain_buffer::join_c_text("abc", "de", 6), "abcde\0"s);
    EXPECT_EQ(plain_buffer::join_c_text("abc", "de", 5), std::nullopt);
    EXPECT_EQ(plain_buffer::join_c_text("", "", 1), "\0"s);
    EXPECT_EQ(plain_buffer::join_c_text("", "", 0), std::nullopt);
}

TEST(ObjectFile, WordsReadUpToTheLastWholeWord) {
    test::ReportCatcher reports;
    auto file = std::make_unique<ObjectFileBuffer>();
    ASSERT_TRUE(file->write_at(262140, "\x01\x02\x03\x04", "an object's file").ok());
    EXPECT_EQ(plain_buffer::read_object_word(*file, 262140).value(), 0x04030201u);
    auto past = plain_buffer::read_object_word(*file, 262141);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(reports.last(),
              "session: a word of an object's file: 4 bytes at 0x3fffd of a 0x40000-byte buffer");
}

TEST(RangeCheck, Check64NamesItsSize) {
    test::ReportCatcher reports;
    EXPECT_TRUE(plain_buffer::check_64(60, 4, "x").ok());
    EXPECT_FALSE(plain_buffer::check_64(61, 4, "x").ok());
    EXPECT_EQ(reports.last(), "session: x: 4 bytes at 0x3d of a 0x40-byte buffer");
}

TEST(PolygonEntry, FlatImageJoinsTheHalvesOfWordEightAndKeepsThePartsInOrder) {
    PolygonEntry entry;
    for (std::uint32_t i = 0; i < 8; ++i) {
        entry.head[i] = i;
        (*entry.tail.write())[i] = 9 + i;
    }
    *entry.high.write() = 0xABCD;
    entry.low = 0x1234;
    const auto image = plain_buffer::polygon_image(entry);
    std::uint32_t words[17];
    std::memcpy(words, image.data(), sizeof words);
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(words[i], i);
    EXPECT_EQ(words[8], 0xABCD1234u);
    for (std::uint32_t i = 9; i < 17; ++i) EXPECT_EQ(words[i], i);

    PolygonEntry copy;
    plain_buffer::copy_polygon_entry(copy, entry);
    EXPECT_EQ(plain_buffer::polygon_image(copy), image);

    auto writing = entry.tail.write();
    EXPECT_THROW(plain_buffer::copy_polygon_entry(copy, entry), Panic);
    EXPECT_EQ(copy.high.flag(), 0);
}

}  // namespace
}  // namespace zelk
