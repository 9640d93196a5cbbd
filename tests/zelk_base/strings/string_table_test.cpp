/*
 * Tests how a numeric id becomes text. The text may come from a lexicon block that LexiconBuilder
 * lays out and publish hands to the owner, from buffers that Menus lends, from Installer's made
 * texts, or from the owner's driver names and added texts. Fixture ties these sources into one
 * context, so its tests fill a source first and then ask text_of. The LexiconText tests need no
 * owner and expand a raw block through lexicon_of.
 */
#include "zelk/base/strings/string_table.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using string_table::TextContext;

// A lexicon built entry by entry: plain texts and compound lists after an index.
struct LexiconBuilder {
    // Runs in step with texts: lists[k] and texts[k] together describe id k, so both adders push
    // onto both vectors.
    std::vector<std::vector<std::uint16_t>> lists;  // empty for a plain entry
    std::vector<std::string> texts;

    std::uint32_t plain(std::string text) {
        texts.push_back(std::move(text));
        lists.emplace_back();
        return static_cast<std::uint32_t>(texts.size() - 1);
    }
    std::uint32_t compound(std::vector<std::uint16_t> subs) {
        texts.emplace_back();
        lists.push_back(std::move(subs));
        return static_cast<std::uint32_t>(texts.size() - 1);
    }
    // Lays out one 4-byte index word per entry, then the data. The low 24 bits hold the data's
    // position from the start of the block; the top byte holds a plain text's length, or 256 minus
    // the number of two-byte sub-ids. With "hello" as the first of two entries the position is 8
    // and the word 0x05000008. A plain text must stay within 127 bytes, since 0x80 already means a
    // list of 128.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(4 * texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Taken before the data is appended, so it marks where this entry's data begins.
            const std::uint32_t position = static_cast<std::uint32_t>(out.size());
            std::uint32_t entry = 0;
            if (lists[k].empty()) {
                out.insert(out.end(), texts[k].begin(), texts[k].end());
                entry = position | static_cast<std::uint32_t>(texts[k].size()) << 24;
            } else {
                for (std::uint16_t sub : lists[k]) {
                    out.push_back(static_cast<std::uint8_t>(sub));
                    out.push_back(static_cast<std::uint8_t>(sub >> 8));
                }
                entry = position | (256 - static_cast<std::uint32_t>(lists[k].size())) << 24;
            }
            // Appending may have moved the storage, so the index slot is reached through a fresh
            // data() and not a kept pointer.
            std::memcpy(out.data() + 4 * k, &entry, 4);
        }
        return out;
    }
};

// Writing the room alone does not make the lexicon current; that takes the second call. A failed
// ASSERT returns from this helper only, so nothing is published but the calling test runs on.
void publish(strings::StringsOwner& owner, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(string_table::write_lexicon_room(owner, bytes));
    string_table::publish_lexicon(owner);
}

// Clears the error on success, so a caller can compare it either way.
std::string lexicon_of(const std::vector<std::uint8_t>& bytes, std::uint32_t id, std::string* error = nullptr) {
    std::string text;
    const Status status = string_table::lexicon_text(bytes, id, text, 0);
    if (error) *error = status ? "" : status.error().text;
    return text;
}

TEST(LexiconText, PlainAndCompoundEntriesExpand) {
    LexiconBuilder lex;
    const auto hello = lex.plain("hello");
    const auto space = lex.plain(" ");
    const auto world = lex.plain("world");
    const auto both = lex.compound({static_cast<std::uint16_t>(hello), static_cast<std::uint16_t>(space),
                                    static_cast<std::uint16_t>(world)});
    const auto empty = lex.plain("");
    const auto bytes = lex.bytes();
    EXPECT_EQ(lexicon_of(bytes, both), "hello world");
    EXPECT_EQ(lexicon_of(bytes, empty), "");
    std::string error;
    // The five entries have ids 0 to 4, so empty + 1 = 5 is the first id past the index.
    lexicon_of(bytes, empty + 1, &error);
    EXPECT_EQ(error, string_table::past_index);
}

TEST(LexiconText, LengthBytesOfCompoundEntriesCountSubIds) {
    LexiconBuilder lex;
    const auto a = lex.plain("a");
    const auto two = lex.compound({static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a)});
    const auto many = lex.compound(std::vector<std::uint16_t>(128, static_cast<std::uint16_t>(a)));
    const auto bytes = lex.bytes();
    // Offset 3 is the word's top byte: 256 - 2 = 0xFE here, 256 - 128 = 0x80 below.
    EXPECT_EQ(bytes[4 * two + 3], 0xFE);
    EXPECT_EQ(bytes[4 * many + 3], 0x80);
    EXPECT_EQ(lexicon_of(bytes, two), "aa");
    EXPECT_EQ(lexicon_of(bytes, many), std::string(128, 'a'));
}

TEST(LexiconText, NestingEightDeepIsTheLimit) {
    for (const auto& [levels, expect_ok] : std::vector<std::pair<int, bool>>{{8, true}, {9, false}}) {
        LexiconBuilder lex;
        auto id = lex.plain("x");
        for (int k = 0; k < levels; ++k) id = lex.compound({static_cast<std::uint16_t>(id)});
        std::string error;
        const std::string text = lexicon_of(lex.bytes(), id, &error);
        // The entry asked for counts as the first level; the plain entry is below them.
        if (expect_ok) {
            EXPECT_EQ(text, "x") << levels;
        } else {
            EXPECT_EQ(error, string_table::nested_too_deep) << levels;
        }
    }
}

TEST(LexiconText, BrokenTablesAreRefusedInOrder) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t id;
        std::string_view error;
    };
    auto word = [](std::uint32_t w) {
        std::vector<std::uint8_t> b(4);
        std::memcpy(b.data(), &w, 4);
        return b;
    };
    auto join = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The position in the first word also gives the size of the index: 8 means two 4-byte words,
    // so id 2 is past it. In the last two cases the block ends too early: five bytes from 8 would
    // end at 13 of 9, and two sub-ids from 8 would end at 12 of 10.
    const std::vector<Case> cases = {
        {{1, 2}, 0, string_table::past_index},
        {join(word(8), word(8 | 1u << 24)), 2, string_table::past_index},
        // The first word says two entries but the block holds only one.
        {join(word(8 | 0u << 24), {}), 1, string_table::past_table},
        {join(join(word(8 | 5u << 24), word(8)), {'a'}), 0, string_table::entry_data_past},
        {join(join(word(8 | 0xFEu << 24), word(8)), {0, 0}), 0, string_table::entry_data_past},
    };
    for (const Case& c : cases) {
        std::string error;
        lexicon_of(c.bytes, c.id, &error);
        EXPECT_EQ(error, c.error) << c.id;
    }
}

class Menus : public string_table::MenuTextPlaces {
  public:
    PlainBuffer<256> texts[4];
    WordBytes word;
    PlainBuffer<40> table;
    PlainBuffer<78> short_text;
    PlainBuffer<94> long_text;
    // The order of each list matters: a text that meets no NUL in one place goes on into the next.
    // Other kinds have no places and give nullopt.
    std::optional<std::vector<Place>> places(std::uint32_t kind, std::uint32_t) override {
        if (kind == 1 || kind == 2)
            return std::vector<Place>{Place::of(texts[0]), Place::of(texts[1]), Place::of(texts[2]),
                                      Place::of(texts[3]), Place::of(word),     Place::of(table)};
        if (kind == 0) return std::vector<Place>{Place::of(short_text), Place::of(long_text)};
        return std::nullopt;
    }
};

class Installer : public string_table::OwnerMadeTexts {
  public:
    std::optional<std::string> made_text(std::uint32_t kind, std::uint32_t index) override {
        if (kind == 4) return "language " + std::to_string(index);
        return std::nullopt;
    }
};

struct Fixture : ::testing::Test {
    test::ReportCatcher reports;
    strings::StringsOwner owner;
    Menus menus;
    Installer installer;
    TextContext context{owner, &menus, &installer};
    // The failure log lasts longer than one test; without the reset, a failure logged earlier
    // could keep a later test's line from appearing.
    void SetUp() override { string_table::reset_failure_log_for_tests(); }
    // Drops the closing NUL that the buffer form carries. A refusal also gives "", so a test that
    // must tell it from an empty text passes error.
    std::string text_of(std::uint32_t id, std::string* error = nullptr) {
        auto text = string_table::id_text_to_buffer(context, id);
        if (error) *error = text ? "" : text.error().text;
        return text ? text->substr(0, text->size() - 1) : "";
    }
};

using MadeTexts = Fixture;

TEST_F(MadeTexts, KindsFindTheirPlaces) {
    ASSERT_TRUE(menus.long_text.write_at(54, std::string_view("from 54\0", 8), "t"));
    ASSERT_TRUE(menus.texts[2].write_at(0, std::string_view("third\0", 6), "t"));
    ASSERT_TRUE(menus.table.write_at(4, std::string_view("abc\0", 4), "t"));
    EXPECT_EQ(text_of(0x1002), "from 54");
    EXPECT_EQ(text_of(0x1005), "third");  // kind 1, index 2
    EXPECT_EQ(text_of(0x1008), "abc");    // kind 2, index 1
    EXPECT_EQ(text_of(0x102C), "language 1");
}

TEST_F(MadeTexts, ATextRunsAcrossPlaces) {
    // 74 + 4 = 78 fills the short text to its last byte, leaving no NUL there, so the reader has
    // to go on into the long text.
    ASSERT_TRUE(menus.short_text.write_at(74, "abcd", "t"));
    ASSERT_TRUE(menus.long_text.write_at(0, std::string_view("ef\0", 3), "t"));
    EXPECT_EQ(text_of(0x1000), "");  // the short text starts with a NUL
    ASSERT_TRUE(menus.short_text.write_at(0, "x", "t"));
    // Together with the "x" this covers bytes 0 to 73, closing the gap before "abcd".
    ASSERT_TRUE(menus.short_text.write_at(1, std::string(73, 'y'), "t"));
    EXPECT_EQ(text_of(0x1000), "x" + std::string(73, 'y') + "abcdef");
}

TEST_F(MadeTexts, FailuresHaveTheirTexts) {
    // Fills the last four bytes of the last place, so a text starting there finds neither a NUL
    // nor a next place.
    ASSERT_TRUE(menus.table.write_at(36, "wxyz", "t"));
    const std::vector<std::pair<std::uint32_t, std::string_view>> cases = {
        {0x1040, string_table::text_at_no_place},
        {0x3000, string_table::text_at_no_place},
        {0x1010, string_table::string_without_end},
        {0x1011, string_table::made_text_in_no_owner},
    };
    for (const auto& [id, why] : cases) {
        std::string error;
        text_of(id, &error);
        EXPECT_EQ(error, why) << std::hex << id;
    }
}

using SourceOrder = Fixture;

TEST_F(SourceOrder, DriverNamesAddedTextsAndTheLexicon) {
    LexiconBuilder lex;
    // Makes 1445 the last id, so the same id can be read from the lexicon first and from the
    // driver names later.
    for (int k = 0; k < 1446; ++k) lex.plain(k == 1445 ? "lexicon driver" : "t" + std::to_string(k));
    publish(owner, lex.bytes());
    EXPECT_EQ(text_of(1445), "lexicon driver");
    {
        // The block opens with the offset of the text for id 1445. While it was still unwritten,
        // the lexicon answered for that id.
        auto block = owner.driver_names.write();
        const std::uint32_t offset = 800;
        std::memcpy(block->data(), &offset, 4);
        std::memcpy(block->data() + 800, "Ana\0", 4);
    }
    EXPECT_EQ(text_of(1445), "Ana");
    EXPECT_EQ(text_of(12), "t12");
    {
        auto block = owner.driver_names.write();
        // Overwrites the NUL and everything up to the block's end, so the name never closes. The
        // lexicon still has a text for 1445, but the result is an error and not a fall back to it.
        std::memset(block->data() + 800, 'z', strings::driver_names_size - 800);
    }
    std::string error;
    text_of(1445, &error);
    EXPECT_EQ(error, string_table::string_without_end);

    // 0x2001 is in both sets and the added text wins; 0x2002 is only in the fallback; 0x21DE is in
    // neither.
    auto english = std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2001, "axes"}, {0x2002, "more"}});
    auto own = std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2001, "eixos"}});
    owner.fallback_texts.write(english);
    owner.added_texts.write(own);
    EXPECT_EQ(text_of(0x2001), "eixos");
    EXPECT_EQ(text_of(0x2002), "more");
    EXPECT_EQ(text_of(0x21DE), "");
}

TEST_F(SourceOrder, LexiconFailuresAreLoggedOnceAndAppendNothing) {
    EXPECT_EQ(text_of(5), "");
    LexiconBuilder lex;
    lex.plain("a");
    publish(owner, lex.bytes());
    // The room is bigger than the texts: ids past the index still fail.
    EXPECT_EQ(text_of(7), "");
    // The two failures differ in id and cause, yet only the first leaves a line.
    const auto lines = reports.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "strings::expand_entry: id=5: no string table yet; nothing written");
}

TEST_F(SourceOrder, RunsJoinTextsAndKeepTheFirstError) {
    LexiconBuilder lex;
    lex.plain("a");
    lex.plain("b");
    lex.plain("c");
    publish(owner, lex.bytes());
    auto run = string_table::id_run_to_buffer(context, 0, 3);
    ASSERT_TRUE(run);
    // The joined run carries one NUL at its end, not one after each text.
    EXPECT_EQ(*run, std::string("abc\0", 4));
    // 0x1040, the second id of this run, fails with text_at_no_place when asked for alone, so this
    // error text shows that the first failure is the one kept.
    auto failed = string_table::id_run_to_buffer(context, 0x103F, 3);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, string_table::made_text_in_no_owner);
}

TEST_F(SourceOrder, TheTextBufferHoldsAtMost1024Bytes) {
    LexiconBuilder lex;
    // 127 bytes is the longest plain entry, so longer texts have to be built as compounds.
    const auto piece = lex.plain(std::string(127, 'p'));
    const auto one = lex.plain("q");
    std::vector<std::uint16_t> subs(8, static_cast<std::uint16_t>(piece));
    subs.push_back(static_cast<std::uint16_t>(one));  // 8 x 127 + 1 = 1,017
    const auto short_run = lex.compound(subs);
    for (int k = 0; k < 6; ++k) subs.push_back(static_cast<std::uint16_t>(one));  // 1,023
    const auto fits = lex.compound(subs);
    subs.push_back(static_cast<std::uint16_t>(one));  // 1,024
    const auto too_long = lex.compound(subs);
    publish(owner, lex.bytes());
    EXPECT_EQ(text_of(short_run).size(), 1017u);
    auto fitted = string_table::id_text_to_buffer(context, fits);
    ASSERT_TRUE(fitted);
    // Asked for directly, since text_of would drop the NUL: 1,023 characters and the NUL fill the
    // 1,024 bytes, and one more "q" is refused.
    EXPECT_EQ(fitted->size(), 1024u);
    std::string error;
    text_of(too_long, &error);
    EXPECT_EQ(error, string_table::longer_than_buffer);
}

TEST_F(SourceOrder, PublishingKeepsEarlierSnapshotsAlive) {
    LexiconBuilder first;
    first.plain("old");
    publish(owner, first.bytes());
    // Both lexicons are 7 bytes long with the same layout, so publishing over the old block in
    // place would turn this text into "new".
    const strings::LexiconRef held = string_table::current_lexicon(owner);
    LexiconBuilder second;
    second.plain("new");
    publish(owner, second.bytes());
    EXPECT_EQ(lexicon_of(*held, 0), "old");
    EXPECT_EQ(text_of(0), "new");
    // A snapshot spans the whole room, not just the bytes written to it.
    EXPECT_EQ(held->size(), strings::lexicon_room_size);
}

TEST_F(SourceOrder, TheRoomRefusesAnOversizedLexicon) {
    // One byte more than the room's 0xffd0 = 65,488. The filler is 1 so that a partly copied block
    // would show in the last check, which expects the room's first byte to be 0 still.
    std::vector<std::uint8_t> big(strings::lexicon_room_size + 1, 1);
    const Status written = string_table::write_lexicon_room(owner, big);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "session: the lexicon's room: 65489 bytes at 0x0 of a 0xffd0-byte buffer");
    EXPECT_EQ(owner.lexicon_room.read()->data()[0], 0);
}

}  // namespace
}  // namespace zelk
