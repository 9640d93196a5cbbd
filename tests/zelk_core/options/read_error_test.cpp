/*
 * Checks the two forms of to_text: a message followed by its path of keys, and a parse failure
 * drawn as the source line with a marker under it.
 */
#include "zelk/core/options/read_error.hpp"

#include <gtest/gtest.h>

namespace zelk::options::document {
namespace {

TEST(ReadErrorText, PathAndPosition) {
    EXPECT_EQ(to_text(missing_field("sound")), "missing field `sound`\n");
    // The path grows from the inside out: the last call to within adds the leftmost step.
    EXPECT_EQ(to_text(invalid_value("integer `-1`", "u32").within("master_volume").within("sound")),
              "invalid value: integer `-1`, expected u32\nin `sound.master_volume`\n");

    auto text = std::make_shared<const std::string>("version = 2\n\n[display]\nmenu_mode = ?\n");
    const std::size_t at = text->find('?');
    ReadError parse{"invalid string", {"ignored"}, TextPosition{text, at, at + 1}};
    EXPECT_EQ(to_text(parse),
              "TOML parse error at line 4, column 13\n"
              "  |\n"
              "4 | menu_mode = ?\n"
              "  |             ^\n"
              "invalid string\n");
    // An empty range still marks one character; columns count characters, not bytes.
    auto wide = std::make_shared<const std::string>("a = \"\xC3\xA9\" x");
    // The x is at byte 9, but the accented letter takes two bytes, so eight characters precede it
    // and the column is 9, not 10.
    EXPECT_EQ(to_text(ReadError{"m", {}, TextPosition{wide, 9, 9}}),
              "TOML parse error at line 1, column 9\n  |\n1 | a = \"\xC3\xA9\" x\n  |         ^\nm\n");
}

}  // namespace
}  // namespace zelk::options::document
