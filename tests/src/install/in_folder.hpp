// A test that runs inside its own temporary game folder (the current folder while it runs),
// with the installation directories back in their first state and a scratch buffer of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

class InFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        install::reset_directories();
    }
    void TearDown() override {
        std::filesystem::current_path(before_);
        install::reset_directories();
    }
    std::string read(std::string_view relative) const {
        auto bytes = dir.read(relative);
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir dir;
    files::scratch::ScratchArea scratch;

  private:
    std::filesystem::path before_;
};

}  // namespace zelk::test
