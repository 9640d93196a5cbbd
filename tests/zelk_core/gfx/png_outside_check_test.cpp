// The PNG writer's files are checked by a PNG reader outside the project.
#include <gtest/gtest.h>

#include <filesystem>

#include "zelk/core/gfx/png_write.hpp"
#include "zelk/test/pngcheck.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx {
namespace {

TEST(PngWriteOutside, PngcheckAcceptsTheFiles) {
    // A path that does not exist is enough to probe with: an empty optional means no verdict was
    // reached, so the test is skipped instead of failing.
    if (!test::pngcheck_accepts("/nonexistent").has_value()) GTEST_SKIP() << "pngcheck is not installed";
    test::TempDir dir;
    for (const auto& [width, height] : {std::pair{1u, 1u}, {2u, 1u}, {37u, 23u}, {640u, 480u}}) {
        std::vector<std::uint8_t> pixels(std::size_t{width} * height * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        const auto file = dir.write("shot.png", png_write(width, height, pixels));
        // The comparison is with a filled optional, so an empty answer fails here just as a
        // rejection does.
        EXPECT_EQ(test::pngcheck_accepts(file), std::optional<bool>(true)) << width << "x" << height;
    }
}

}  // namespace
}  // namespace zelk::gfx
