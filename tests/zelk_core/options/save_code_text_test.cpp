/*
 * Checks list_text, which counts and numbers fixed-size entries, and named_texts, which joins a
 * label looked up by id with two optional texts.
 */
#include "zelk/core/options/save_code_text.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zelk::save_code {
namespace {

// The first byte is the number and the rest the text. Unused bytes stay zero and so end the text,
// which must fit in the 31 bytes left.
ListEntry entry(std::uint8_t number, std::string_view text) {
    ListEntry out{};
    out[0] = number;
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

TEST(SaveCodeListText, EntriesNumberedFromOne) {
    EXPECT_EQ(list_text({}), "0");
    const ListEntry one[] = {entry(0, "Ridge")};
    EXPECT_EQ(list_text(one), "1 (1: Ridge)");
    ListEntry full = entry(254, "");
    std::fill(full.begin() + 1, full.end(), 'x');  // a text without its end: the entry's 31 bytes
    const ListEntry two[] = {entry(3, "Coast"), full};
    // The first number is the count; the others are the stored numbers plus one, so 3 shows as 4
    // and 254 as 255.
    EXPECT_EQ(list_text(two), "2 (4: Coast, 255: " + std::string(31, 'x') + ")");
}

TEST(SaveCodeNamedTexts, TheLabelIsMadeUtf8AndAbsentTextsTakeTheDefault) {
    std::vector<std::uint16_t> asked;
    const TextById text_of = [&](std::uint16_t id) {
        asked.push_back(id);
        // The literal is split because a hex escape would take the following e as another digit.
        return std::string("Donn\xE9" "es");
    };
    struct Case {
        // An absent text takes the default, but an empty one stays empty.
        std::optional<std::string_view> first, second;
        NamedTexts expected;
    } cases[] = {
        {std::nullopt, std::nullopt, {"Donn\xC3\xA9" "es", "-", "-"}},
        {"Ridge", std::nullopt, {"Donn\xC3\xA9" "es", "Ridge", "-"}},
        {"", "Coast\xE9", {"Donn\xC3\xA9" "es", "", "Coast\xE9"}},  // the byte texts stay as they are
    };
    for (const Case& c : cases) EXPECT_EQ(named_texts(text_of, 8476, "-", c.first, c.second), c.expected);
    // The label is looked up once per case.
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{8476, 8476, 8476}));
}

}  // namespace
}  // namespace zelk::save_code
