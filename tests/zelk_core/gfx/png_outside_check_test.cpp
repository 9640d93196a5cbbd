// The PNG writer's files are checked by a PNG reader outside the project.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "zelk/core/gfx/png_write.hpp"
#include "zelk/test/temp_dir.hpp"

extern char** environ;

namespace zelk::gfx {
namespace {

TEST(PngWriteOutside, PngcheckAcceptsTheFiles) {
    const char* tool = "/usr/bin/pngcheck";
    if (::access(tool, X_OK) != 0) GTEST_SKIP() << "pngcheck is not installed";
    test::TempDir dir;
    for (const auto& [width, height] : {std::pair{1u, 1u}, {2u, 1u}, {37u, 23u}, {640u, 480u}}) {
        std::vector<std::uint8_t> pixels(std::size_t{width} * height * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        const auto file = dir.write("shot.png", png_write(width, height, pixels));
        std::string path = file.string();
        char quiet[] = "-q";
        char* argv[] = {const_cast<char*>(tool), quiet, path.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, tool, nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << width << "x" << height;
    }
}

}  // namespace
}  // namespace zelk::gfx
