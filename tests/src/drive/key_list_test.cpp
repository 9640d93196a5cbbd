// The held keys of a key table as the race loop's trace line lists them.
#include "drive/key_list.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zelk::drive {
namespace {

TEST(KeyList, MarkedKeysListInHexadecimalWithOneSpaceBetween) {
    const struct {
        std::initializer_list<std::size_t> marked;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{3, 17}, "0x3 0x11"},
        {{0}, "0x0"},
        {{10, 127}, "0xa 0x7f"},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 128> keys{};
        for (std::size_t key : c.marked) keys[key] = 0x80;
        EXPECT_EQ(key_list_text(keys), c.text);
    }
}

}  // namespace
}  // namespace zelk::drive
