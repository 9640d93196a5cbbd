// The closing page's lines broken to fit its width: at spaces, else after a path's "/", else
// between bytes, never losing a byte but the spaces it breaks at.
#include "install/pages/closing_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::install {
namespace {

TEST(InstallStepsClosingPage, ItsLinesAreBrokenToFitItsWidth) {
    struct Case {
        const char* name;
        std::string line;
        std::uint32_t width;  // ten pixels a byte
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a line that fits", "short", 50, {"short"}},
        {"at the last space that fits", "aaaa bbbb cccc", 90, {"aaaa bbbb", "cccc"}},
        {"a space just past the width", "aaaa bbbb", 40, {"aaaa", "bbbb"}},
        {"after the last slash that fits", "/tmp/abc/defgh", 90, {"/tmp/abc/", "defgh"}},
        {"words and a long path", "removed from /a/bb/ccc.", 80, {"removed", "from", "/a/bb/", "ccc."}},
        {"neither: between bytes", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"narrower than a byte: a byte a piece", "abc", 5, {"a", "b", "c"}},
        {"an empty line stays a line", "", 50, {""}},
    };
    const auto measure = [](std::string_view text) { return static_cast<std::uint32_t>(10 * text.size()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fit_lines(c.line, c.width, measure), c.pieces);
    }
}

}  // namespace
}  // namespace zelk::install
