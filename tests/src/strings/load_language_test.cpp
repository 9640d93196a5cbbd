/*
 * Loads a language from a folder of locale, keyboard and lexicon files and checks what arrives in
 * the owner, the targets and the letter tables. The fixture writes a full lexicon source first, so
 * a test needs to add just a locale file for the load to succeed. The lexicon compile is handed to
 * load_language as a callback on the same owner, which is how messages 2 and 3 of the source
 * become the letter rules.
 */
#include "strings/load_language.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "language_folder.hpp"
#include "strings/compile_lexicon.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::language {
namespace {

// GoogleTest makes a new object for each test, so owner, targets and scratch start fresh, while
// repeated loads within one test go on with the same ones.
class LoadLanguage : public test::LanguageFolder {
  protected:
    void SetUp() override {
        LanguageFolder::SetUp();
        write_source(source());
    }
    void TearDown() override {
        // The lowering table belongs to the process and not to the owner, so rules loaded by one
        // test would otherwise still hold in the next.
        strings::reset_lower_table();
        LanguageFolder::TearDown();
    }
    Status load() {
        return load_language(owner, targets, [&] { return lexicon::compile_lexicon(owner, scratch); });
    }
    std::string added(std::uint32_t id) { return language::added_text(owner.strings, id); }
    strings::LanguageOwner owner;
    LanguageTargets targets;
    files::scratch::ScratchArea scratch;
};

TEST_F(LoadLanguage, LocaleFilesGiveTheirCodes) {
    auto none = load();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), Error::fatal(code_no_locale, ""));
    // An empty locale file gives the same code as a missing one.
    dir.write("files/locale/english.loc", "");
    EXPECT_EQ(load().error(), Error::fatal(code_no_locale, ""));
    std::string wrong = locale();
    // One changed byte keeps the length right, so the file is refused for its content, with a
    // different code.
    wrong[3] = 'X';
    dir.write("files/locale/english.loc", wrong);
    EXPECT_EQ(load().error(), Error::fatal(code_not_locale, ""));
}

TEST_F(LoadLanguage, TheLocaleNameChoosesTheBuiltInTexts) {
    test::ProgramLog log;
    // The odd capitals show that the name is matched without regard to case. The locale's number 3
    // becomes the index into player_locales, and its value 11 is what is stored there.
    dir.write("files/locale/PortUGES.loc", locale(3, 11));
    ASSERT_TRUE(load());
    EXPECT_EQ(added(0x21A3), "Sim");              // dialog.yes
    EXPECT_EQ(added(0x20EB), "Sair");             // dialog.quit
    EXPECT_EQ(added(0x2088), "Button icons");     // missing in Portuguese: English
    EXPECT_EQ(added(0x21DE), "");
    EXPECT_EQ(*owner.strings.locale_word.read(), 11u);
    EXPECT_EQ(owner.language_number, 3u);
    EXPECT_EQ(targets.player_locales[3], 11u);
    EXPECT_EQ(targets.keyboard.state, 1u);  // no keyboard file: the defaults
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("language::own_texts"), std::string::npos);
}

TEST_F(LoadLanguage, AnUnknownLanguageIsInEnglishAndSaysSo) {
    test::ProgramLog log;
    dir.write("files/locale/klingon.loc", locale(7));
    ASSERT_TRUE(load());
    EXPECT_EQ(added(0x20E9), "Oskevar has stopped");
    EXPECT_EQ(targets.font_word, wide_font_word);
    bool said = false;
    for (const std::string& line : log.lines())
        said |= line.find("language::own_texts: no built-in texts for the language klingon; the texts are in English") !=
                std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(LoadLanguage, KeyboardFilesAreCheckedAndStored) {
    dir.write("files/locale/english.loc", locale());
    std::vector<std::uint8_t> kim(1024, 0);
    std::memcpy(kim.data(), "KEYC", 4);
    dir.write("files/locale/english.kim", kim);
    EXPECT_EQ(load().error(), Error::fatal(code_not_keyboard, ""));
    std::memcpy(kim.data(), "KEYB", 4);
    const std::int32_t offset = 100;
    // Offsets are four bytes each, five to a group, from byte 48: group 1, third table is entry 1
    // * 5 + 2 = 7, at byte 76. The offset itself also counts from byte 48, so 100 leads to byte
    // 148, and the table runs from there to the file's end.
    std::memcpy(kim.data() + 48 + 20 + 8, &offset, 4);  // group 1, third table at byte 148
    kim[148] = 0x5A;
    dir.write("files/locale/english.kim", kim);
    ASSERT_TRUE(load());
    EXPECT_EQ(targets.keyboard.state, 2u);
    EXPECT_EQ(targets.keyboard.tables[7].kind, KeyboardTable::Kind::Bytes);
    EXPECT_EQ(targets.keyboard.tables[7].bytes.size(), 1024u - 148u);
    EXPECT_EQ(targets.keyboard.tables[7].bytes[0], 0x5A);
}

TEST_F(LoadLanguage, LetterRulesComeFromMessagesTwoAndThree) {
    std::string text = source();
    // Message 2: "\xE9" lowers "\xC9" and "q" lowers "Z"; message 3: base "e" for "\xE9".
    text.replace(text.find("T2 {}"), 5, "T2 \xE9\xC9qZ");
    text.replace(text.find("T3 {}"), 5, "T3 e\xE9");
    write_source(text);
    dir.write("files/locale/english.loc", locale());
    ASSERT_TRUE(load());
    EXPECT_EQ(strings::lower_byte(0xC9), 0xE9);
    EXPECT_EQ(strings::lower_byte('Z'), 'q');
    EXPECT_EQ(strings::lower_byte(0xC0), 0xC0);  // not in the pairs: no longer lowered
    const auto base = *owner.base_letters.read();
    // Bases are looked up after lowering: 0xC9 becomes 0xE9 and then "e". "Z" becomes "q", which
    // has no base of its own and stays.
    EXPECT_EQ(base[0xC9], 'e');
    EXPECT_EQ(base[0xE9], 'e');
    EXPECT_EQ(base['Z'], 'q');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(owner.text_buffer.read()->data())), "e\xE9");
}

TEST_F(LoadLanguage, AnOddLetterPairTextStopsTheLoad) {
    std::string text = source();
    // Three bytes leave the last one without a partner.
    text.replace(text.find("T2 {}"), 5, "T2 abc");
    write_source(text);
    dir.write("files/locale/english.loc", locale());
    EXPECT_EQ(load().error().text, "the lower case string has an odd length");
}

}  // namespace
}  // namespace zelk::language
