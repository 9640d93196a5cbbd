// Bytes built once for a test program's processes: read back unbuilt while they are this
// program's, built afresh when an input changes or the kept file is not whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "zelk/demo/built_once.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// A name of this process's own, its kept file and lock beside the program removed at the end.
struct KeptName {
    std::string name = "built-once-test-" + std::to_string(::getpid());
    fs::path kept() const { return fs::read_symlink("/proc/self/exe").string() + "." + name + ".built"; }
    ~KeptName() {
        std::error_code ignored;
        fs::remove(kept(), ignored);
        fs::remove(fs::read_symlink("/proc/self/exe").string() + "." + name + ".lock", ignored);
    }
};

TEST(BuiltOnce, KeptBytesAreReadUnbuiltUntilAnInputChangesOrTheFileIsCut) {
    const KeptName kept;
    const TempDir dir;
    const fs::path input = dir.write("input", "first");
    const std::vector<fs::path> inputs{input};
    int builds = 0;
    std::vector<std::uint8_t> made(100'003);
    for (std::size_t k = 0; k < made.size(); ++k) made[k] = static_cast<std::uint8_t>(k * 7);
    const auto build = [&] {
        ++builds;
        return made;
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        int builds;
    };
    const Step steps[] = {
        {"the first call", [] {}, 1},
        {"a second call", [] {}, 1},
        {"an input rewritten", [&] { dir.write("input", "second, longer"); }, 2},
        {"a call after it", [] {}, 2},
        {"the kept file cut", [&] { fs::resize_file(kept.kept(), fs::file_size(kept.kept()) - 1); }, 3},
        {"a byte of the kept file changed",
         [&] {
             std::fstream file(kept.kept(), std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(-5, std::ios::end);
             file.put('\x5A');
         },
         4},
        {"a call after them", [] {}, 4},
    };
    for (const Step& step : steps) {
        step.before();
        EXPECT_EQ(built_once(kept.name, inputs, build), made) << step.what;
        EXPECT_EQ(builds, step.builds) << step.what;
    }
}

}  // namespace
}  // namespace zelk::test
