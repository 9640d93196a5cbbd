#include "zelk/core/strings/lexicon.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "zelk/base/strings/string_table.hpp"

namespace zelk {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<lexicon::Compiled> compile(std::string_view source, std::uint32_t kb = 1024) {
    return lexicon::compile_source(bytes_of(source), kb);
}

std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : values)
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    return out;
}

std::string text_of(const std::vector<std::uint8_t>& lexicon, std::uint32_t id) {
    std::string text;
    EXPECT_TRUE(string_table::lexicon_text(lexicon, id, text, 0)) << id;
    return text;
}

TEST(LexiconCompile, HandWorkedLayoutWithPhrasesSubIdsAndTheEmptyMessage) {
    auto compiled = compile("L0 b   c\nL1 {}\nL2 b\n");
    ASSERT_TRUE(compiled) << compiled.error().text;
    // Words in bucket order: "\s" (0x5C), b, c; message 2 is the word b alone, so the phrase's
    // sub-id for b is 2, not the word's own entry 4.
    std::vector<std::uint8_t> expected = words({28 | 0xFDu << 24, 24, 26 | 1u << 24, 25 | 1u << 24, 26 | 1u << 24,
                                                27 | 1u << 24});
    for (std::uint8_t b : std::initializer_list<std::uint8_t>{0, ' ', 'b', 'c', 2, 0, 3, 0, 5, 0}) expected.push_back(b);
    EXPECT_EQ(compiled->bytes, expected);
    const auto& stats = compiled->stats;
    EXPECT_EQ(stats.messages, 3u);
    EXPECT_EQ(stats.line_count, 4u);
    EXPECT_EQ(stats.words_stored, 3u);
    EXPECT_EQ(stats.words_encountered, 4u);
    EXPECT_EQ(stats.phrases_encountered, 2u);
    EXPECT_EQ(stats.phrases_stored, 2u);
    EXPECT_EQ(stats.phrase_token, 0x8001u);
    EXPECT_FALSE(stats.pad);
    EXPECT_EQ(text_of(compiled->bytes, 0), "b c");
    EXPECT_EQ(text_of(compiled->bytes, 1), "");
}

TEST(LexiconCompile, PadByteAfterOddWordTexts) {
    auto compiled = compile("A {ab cd}\nB x\n");
    ASSERT_TRUE(compiled);
    std::vector<std::uint8_t> expected = words({17 | 5u << 24, 22 | 1u << 24, 17 | 5u << 24, 22 | 1u << 24});
    for (std::uint8_t b : std::initializer_list<std::uint8_t>{0, 'a', 'b', ' ', 'c', 'd', 'x', 0}) expected.push_back(b);
    EXPECT_EQ(compiled->bytes, expected);
    EXPECT_TRUE(compiled->stats.pad);
    EXPECT_EQ(lexicon::header_image(compiled->stats)[4], 1);
}

TEST(LexiconCompile, WordsAreOrderedByBucketThenStablyByLength) {
    auto compiled = compile("A ccc a bb\n");
    ASSERT_TRUE(compiled);
    const auto& b = compiled->bytes;
    // Four words after one message: "\s", a, bb, ccc, back to back after the empty text.
    const std::size_t texts = 4 * 5 + 1;
    EXPECT_EQ(std::string(b.begin() + texts, b.begin() + texts + 7), " abbccc");
    EXPECT_EQ(text_of(b, 0), "ccc a bb");
}

TEST(LexiconCompile, TokensDecodeAsTheyShould) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A ~123\n", "\x10\xF7"},
        {"A \\#41 A\n", "A A"},  // two words although both are "A"
        {"A \\n\\t\\3\\0\\q\n", "\n\t\x03" "0q"},  // "\\0" is the digit
        {"A don't -go\n", "don't -go"},
        {"A b\r\nB c\r\n", "b"},
        {"A {x\\}y}\n", "x}y"},
    };
    for (const auto& [source, text] : cases) {
        auto compiled = compile(source);
        ASSERT_TRUE(compiled) << source << ": " << compiled.error().text;
        EXPECT_EQ(text_of(compiled->bytes, 0), text) << source;
    }
    auto hyphen = compile("A -go\n");
    ASSERT_TRUE(hyphen);
    EXPECT_EQ(hyphen->stats.words_stored, 2u);  // "-" and "go", no space between
    auto dup = compile("A \\#41 A\n");
    EXPECT_EQ(dup->stats.words_stored, 3u);
}

TEST(LexiconCompile, EqualMessagesShareOnePhrase) {
    auto compiled = compile("A x y\nB x y\nC y\nD y x\n");
    ASSERT_TRUE(compiled);
    const auto& b = compiled->bytes;
    EXPECT_EQ(std::memcmp(b.data(), b.data() + 4, 4), 0);
    EXPECT_EQ(compiled->stats.phrases_stored, 3u);  // "x y", "y", "y x"
    EXPECT_EQ(text_of(b, 3), "y x");
}

TEST(LexiconCompile, AnEmptyGroupAfterWordsEndsTheMessage) {
    auto compiled = compile("A b{}C d\n");
    ASSERT_TRUE(compiled) << compiled.error().text;
    EXPECT_EQ(compiled->stats.messages, 2u);  // "C d" is read as a line of its own
    EXPECT_EQ(text_of(compiled->bytes, 0), "b");
    EXPECT_EQ(text_of(compiled->bytes, 1), "d");
}

TEST(LexiconCompile, PhrasesHoldAtMost128Words) {
    // 64 words w with 63 space tokens between them, then "." tokens after the last w.
    std::string body = "w";
    for (int k = 1; k < 64; ++k) body += " w";
    auto exact = compile("A " + body + ".\n");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->stats.words_encountered, 128u);
    auto longer = compile("A " + body + "..\n");
    ASSERT_FALSE(longer);
    EXPECT_EQ(longer.error().text, "language file: Phrase too long");
    EXPECT_TRUE(compile("B " + std::string(127, 'q') + "\n"));
}

TEST(LexiconCompile, BadSourcesGiveTheirCauses) {
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {"A b\n;last comment", "the language file ends in the middle of a comment or a group"},
        {" b\n", "language file: Label not defined"},
        {"A\n", "language file: Zero length phrase"},
        {"A   \n", "language file: Zero length phrase"},
        {"A  ;x\n", "language file: Message body not defined"},
        {"A;b c\n", "language file: Message body not defined"},
        {"A }\n", "language file: Missing start or end of group"},
        {"A {a;b}\n", "language file: Missing start or end of group"},
        {"A {abc", "the language file ends in the middle of a comment or a group"},
        {"A ~12\n", "language file: Invalid DBCS type"},
        {"A \\\n", "language file: Invalid special symbol type"},
        {"A \\#4\n", "language file: Invalid special symbol type"},
        {"A \\#4z\n", "language file: Invalid hex string"},
        {"A ~1a3\n", "language file: Invalid decimal string"},
        {"A " + std::string(128, 'w') + "\n", "language file: Word too long"},
        {"", "a language file without words"},
        {"; only a comment\n", "a language file without words"},
    };
    for (const auto& [source, why] : cases) {
        auto compiled = compile(source);
        ASSERT_FALSE(compiled) << source;
        EXPECT_EQ(compiled.error().text, why) << source;
    }
    EXPECT_TRUE(compile("A b\n;last comment\n"));
}

TEST(LexiconCompile, TheImageHeapLimits) {
    auto small = compile("A b\n", 255);
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error().text, "the lexicon's memory is smaller than the file may be");
    const std::string whole(lexicon::source_limit, 'x');
    auto full = compile(whole, 256);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().text, "the lexicon's memory ran out");
    // With room for the source but not for its words.
    std::string many;
    for (int k = 0; many.size() < 200000; ++k) many += "A w" + std::to_string(k) + "\n";
    auto tight = compile(many, 256);
    ASSERT_FALSE(tight);
    EXPECT_EQ(tight.error().text, "the lexicon's memory ran out");
}

TEST(LexiconCompile, LexiconLargerThanItsTableIsRefused) {
    std::string source;
    for (int k = 0; k < 700; ++k) source += "A " + std::string(100, static_cast<char>('a' + k % 26)) + std::to_string(k) + "\n";
    auto compiled = compile(source);
    ASSERT_FALSE(compiled);
    EXPECT_EQ(compiled.error().text, "the compiled lexicon is larger than its table");
}

TEST(LexiconCompile, AFullSizedFileRoundTripsEveryId) {
    std::string source = "; a generated language\n";
    std::vector<std::string> expected;
    for (std::uint32_t k = 0; k < lexicon::message_count; ++k) {
        std::string text = k % 7 == 0 ? "" : "word" + std::to_string(k % 50) + " and " + std::to_string(k % 13);
        source += "M" + std::to_string(k) + "\t" + (text.empty() ? "{}" : text) + "\r\n";
        expected.push_back(text);
    }
    auto compiled = compile(source);
    ASSERT_TRUE(compiled) << compiled.error().text;
    EXPECT_EQ(compiled->stats.messages, lexicon::message_count);
    for (std::uint32_t k = 0; k < lexicon::message_count; ++k) ASSERT_EQ(text_of(compiled->bytes, k), expected[k]) << k;
    const auto header = lexicon::header_image(compiled->stats);
    std::uint32_t first = 0, total = 0;
    std::memcpy(&first, header.data(), 4);
    std::memcpy(&total, header.data() + lexicon::header_size - 4, 4);
    EXPECT_EQ(first, 0x11000000u);
    EXPECT_EQ(total, compiled->bytes.size());
}

TEST(SpecialSymbol, HashTakesTwoVisibleBytes) {
    std::uint32_t counter = 0;
    std::size_t position = 0;
    EXPECT_TRUE(lexicon::special_symbol(bytes_of("#41"), position, counter));
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(counter, 2u);
    position = 0;
    EXPECT_FALSE(lexicon::special_symbol(bytes_of("#4"), position, counter));
    position = 0;
    EXPECT_TRUE(lexicon::special_symbol(bytes_of("n"), position, counter));
    EXPECT_EQ(position, 1u);
    position = 0;
    auto invisible = lexicon::special_symbol(bytes_of(" "), position, counter);
    ASSERT_FALSE(invisible);
    EXPECT_EQ(invisible.error().text, "language file: Invalid special symbol type");
    EXPECT_EQ(position, 1u);
}

}  // namespace
}  // namespace zelk
