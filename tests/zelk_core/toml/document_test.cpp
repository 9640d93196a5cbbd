#include "zelk/core/toml/document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelk::toml_doc {
namespace {

// Bytes that are not UTF-8 inside literal strings once made the reader walk past its buffer;
// they are refused before the reader sees them, with the line and byte where they stand.
TEST(TomlDocument, RefusesTextThatIsNotUtf8NamingTheLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {
        {"a = 'x\xff'", 1, 7},
        {"a = 1\nb = '''\nx\xfe'''\n", 3, 2},
        {"a = \"ok\"\n# \xc3\x28 broken comment\n", 2, 3},
        {"k = 'overlong \xc0\xaf'\n", 1, 15},
        {"k = '\xed\xa0\x80'\n", 1, 6},  // a surrogate
        {"k = 'cut \xe2\x82'", 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto placed = parse_with_place(c.text, "added.toml");
        ASSERT_FALSE(placed);
        EXPECT_EQ(placed.error().line, c.line);
        EXPECT_EQ(placed.error().column, c.column);
        auto plain = parse(c.text, "added.toml");
        ASSERT_FALSE(plain);
        EXPECT_NE(plain.error().text.find("added.toml: line " + std::to_string(c.line) + " is not UTF-8"),
                  std::string::npos)
            << plain.error().text;
    }
}

TEST(TomlDocument, ReadsUtf8LiteralsWhole) {
    auto value = parse("a = 'gr\xc3\xbc\xc3\x9f'\nb = '''\n\xe2\x82\xac\n'''\n", "t");
    ASSERT_TRUE(value) << value.error().text;
    EXPECT_EQ(toml::find<std::string>(*value, "a"), "gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(toml::find<std::string>(*value, "b"), "\xe2\x82\xac\n");
}

}  // namespace
}  // namespace zelk::toml_doc
