#include "picture_fixture.hpp"

#include <fstream>

#include "error_dialog/notices.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::gfx::test_support {

namespace {
std::filesystem::path log_path() { return zelk::test::open_test_program_log(); }
std::size_t lines_seen = 0;
}  // namespace

std::vector<std::string> new_log_lines() {
    std::ifstream in(log_path());
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(lines_seen, all.size())),
                                   all.end());
    lines_seen = all.size();
    // The block pool's lines on its mapped blocks come at process-wide counts: never in place.
    std::erase_if(fresh, [](const std::string& line) { return line.rfind("pointers: the pool maps ", 0) == 0; });
    return fresh;
}

void PictureTest::SetUp() {
    (void)new_log_lines();
    error_dialog::forget_notices();  // a notice comes once a run: each test starts the run afresh
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(allocate_picture_buffer(owner).ok());
    want(800, 600);
}

void PictureTest::TearDown() {
    std::filesystem::current_path(before_);
    ::testing::Test::TearDown();
}

}  // namespace zelk::gfx::test_support
