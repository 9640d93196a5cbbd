/*
 * Compiles generated lexicon sources in a game folder and checks what reaches the owner, the
 * scratch area and the game log. Each test writes its source through the fixture, runs
 * compile_lexicon with an owner and scratch area of its own, and reads messages back with text_of.
 * The compiles of one test share the game log, so it is restarted before a compile whose lines are
 * looked for.
 */
#include "strings/compile_lexicon.hpp"

#include <gtest/gtest.h>

#include "language_folder.hpp"

namespace zelk::lexicon {
namespace {

using CompileLexicon = test::LanguageFolder;

// The stored text ends with one extra byte, which is cut off. A failed lookup comes back as its
// error in angle brackets, so that it shows in the comparison.
std::string text_of(strings::LanguageOwner& owner, std::uint32_t id) {
    auto text = string_table::id_text_to_buffer(string_table::TextContext{owner.strings}, id);
    return text ? text->substr(0, text->size() - 1) : "<" + text.error().text + ">";
}

TEST_F(CompileLexicon, AFullFileIsCompiledStoredAndPublished) {
    write_source(source());
    strings::LanguageOwner owner;
    files::scratch::ScratchArea scratch;
    const Status compiled = compile_lexicon(owner, scratch);
    ASSERT_TRUE(compiled) << debug_form(compiled.error()) << game_log();
    // Messages 0 and 5 are empty, and 1878 is the last of 1879: "text 38 of 1878", as 1878 % 40 is
    // 38.
    for (std::uint32_t k : {0u, 1u, 5u, 17u, 1444u, 1878u}) EXPECT_EQ(text_of(owner, k), message(k)) << k;
    const std::string log = game_log();
    EXPECT_NE(log.find("Compiling lexicon...\r\n"), std::string::npos);
    EXPECT_NE(log.find("Compilation complete\r\n"), std::string::npos);
    EXPECT_EQ(log.find("LC:"), std::string::npos);
    std::uint32_t first = 0;
    std::memcpy(&first, owner.header.read()->data(), 4);
    EXPECT_EQ(first, 0x11000000u);
    EXPECT_EQ(owner.image_heap.read()->size, 0u);
    const std::string joined(reinterpret_cast<const char*>(scratch.copy().data()));
    EXPECT_EQ(joined, "files\\%locale\\lexicon.txt");
}

TEST_F(CompileLexicon, StatisticsAppearFromLevelThree) {
    write_source(source());
    logfile::set_log_level(3);
    strings::LanguageOwner owner;
    files::scratch::ScratchArea scratch;
    ASSERT_TRUE(compile_lexicon(owner, scratch));
    const std::string log = game_log();
    EXPECT_NE(log.find("LC: Messages defined\t= 1879\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("LC: Highest Token\t= 000005E2\r\nLC: Phrases"), std::string::npos) << log;
}

TEST_F(CompileLexicon, FailuresGiveTheirCodesAndKeepTheOldLexicon) {
    strings::LanguageOwner owner;
    files::scratch::ScratchArea scratch;
    auto missing = compile_lexicon(owner, scratch);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), Error::fatal(code_not_loaded, "Error loading lexicon file"));

    write_source(source());
    ASSERT_TRUE(compile_lexicon(owner, scratch));
    write_source(source() + " indented line\n");
    logfile::start_log();
    auto bad = compile_lexicon(owner, scratch);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, code_bad_source);
    // The text holds a backslash and the letter n, two characters, not a line break.
    EXPECT_EQ(bad.error().text, "Error(s) in lexicon.txt - lexicon not created\\nSee logfile.txt for more information");
    EXPECT_NE(game_log().find("LC:ERROR:Label not defined\r\n"), std::string::npos) << game_log();
    EXPECT_EQ(text_of(owner, 1), message(1));

    // One message too few and one too many. Both have a code of their own and leave no LC:ERROR
    // line.
    for (std::uint32_t count : {1878u, 1880u}) {
        write_source(source(count));
        logfile::start_log();
        auto wrong = compile_lexicon(owner, scratch);
        ASSERT_FALSE(wrong);
        EXPECT_EQ(wrong.error(), Error::fatal(code_message_count, "Too many or too few tokens defined in lexicon.txt"));
        EXPECT_EQ(game_log().find("LC:ERROR"), std::string::npos);
    }

    // The folder still holds the source with 1880 messages, yet the code is not
    // code_message_count: the memory is judged before the count.
    owner.image_heap_kb = 255;
    logfile::start_log();
    EXPECT_EQ(compile_lexicon(owner, scratch).error().code, code_bad_source);
    EXPECT_NE(game_log().find("LC:ERROR:the lexicon's memory is smaller than the file may be"), std::string::npos);
}

}  // namespace
}  // namespace zelk::lexicon
