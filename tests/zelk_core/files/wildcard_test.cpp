/*
 * Checks file name matching against a table of patterns, then that a pattern with many stars fails
 * quickly on a name it cannot match.
 */
#include "zelk/core/files/wildcard.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelk::files {
namespace {

// Letters compare without case, also above 0x7F: 0xC9 equals 0xE9, but 0xF7 and 0xD7 are no pair.
// A question mark may match nothing at the name's end, though not before a further letter, so
// "a?c" refuses "ac".
TEST(MatchPattern, Table) {
    struct Case {
        std::string pattern, name;
        bool matches;
    } cases[] = {
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*.*", "", true},
        {"car??.dat", "car1.dat", true},
        {"car??.dat", "car12.dat", true},
        {"car??.dat", "car123.dat", false},
        {"abc??", "abc", true},
        {"*.TXT", "lexicon.txt", true},
        {"\xC9", "\xC9", true},
        {"\xC9", "\xE9", true},
        {"\x8A", "\x9A", true},
        {"\xF7", "\xF7", true},
        {"\xF7", "\xD7", false},
        {"\x9F", "\xFF", true},
        {"abc.*", "abc", true},
        {"abc.*", "abc.def", true},
        {"abc.*.*", "abc", true},
        {"", "", true},
        {"", "a", false},
        {"a*", "", false},
        {"*", "", true},
        {"?", "", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*x", "abc", false},
        {"files*.loc", "filesenglish.loc", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(match_pattern(c.pattern, c.name), c.matches)
            << '"' << c.pattern << "\" / \"" << c.name << '"';
    }
}

TEST(WildcardMatch, ManyStarsStayQuick) {
    // Trying every split of 250 letters among the stars would take far too long, and the missing b
    // forces a full search.
    const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*b";
    const std::string name(250, 'a');
    EXPECT_FALSE(wildcard_match(pattern, name));
    EXPECT_TRUE(wildcard_match(pattern, name + "b"));
}

}  // namespace
}  // namespace zelk::files
