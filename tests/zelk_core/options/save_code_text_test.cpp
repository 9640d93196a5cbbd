#include "zelk/core/options/save_code_text.hpp"

#include <gtest/gtest.h>

namespace zelk::save_code {
namespace {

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
    EXPECT_EQ(list_text(two), "2 (4: Coast, 255: " + std::string(31, 'x') + ")");
}

}  // namespace
}  // namespace zelk::save_code
