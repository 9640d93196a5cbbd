#include "zelk/core/options/advanced.hpp"

#include <gtest/gtest.h>

namespace zelk::settings {
namespace {

TEST(SetKeyLine, LinesReplacedOrAppended) {
    struct Case {
        std::string text, key;
        std::uint32_t value;
        std::string out;
    } cases[] = {
        {"nojoy=0\r\nframecounter=1\r\n", "FrameCounter", 0, "nojoy=0\r\nFrameCounter=0\r\n"},
        {"nojoy=0", "framecounter", 1, "nojoy=0\r\nframecounter=1\r\n"},
        {"keyboard=1\n", "key", 7, "keyboard=1\nkey=7\r\n"},
        {"", "logfile", 4294967295u, "logfile=4294967295\r\n"},
        {"  nofmv 1\nnofmv=1\n", "nofmv", 0, "nofmv=0\nnofmv=1\n"},
        {"; nofmv=1\n", "nofmv", 2, "; nofmv=1\nnofmv=2\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(set_key_line(c.text, c.key, c.value), c.out) << c.text;
}

}  // namespace
}  // namespace zelk::settings
