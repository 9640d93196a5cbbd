// A temporary game folder made the working folder, a graphics owner with its picture buffer
// allocated, and the program log kept in a file whose new lines the tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/test/png_files.hpp"
#include "zelk/test/reports.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx::test_support {

using test::Bytes;

// Lines written to the program log since the last call.
std::vector<std::string> new_log_lines();

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file at a game-relative path with "/" separators.
    void put(std::string_view relative, const Bytes& bytes) { dir.write(relative, bytes); }
    Result<LoadResult> load(std::string_view path) {
        BufferPathSource source(path, 256);
        return load_picture(source, owner);
    }
    std::uint32_t pixel(std::size_t index, std::uint32_t buffer = 1) const {
        return load_colour(owner.buffers[buffer - 1].bytes->data() + 4 * index);
    }
    void want(std::uint32_t width, std::uint32_t height, std::int32_t pitch_code = -3) {
        owner.room_width = width;
        owner.room_height = height;
        owner.pitch_code = pitch_code;
    }

    test::ReportCatcher reports;
    test::TempDir dir;
    memory::MemoryCounters counted_before = memory::counters();
    GfxOwner owner;
    // The open screen the rescaling stretches to.
    shell::WindowRecord window = [] {
        shell::WindowRecord record;
        record.screen.width = 800;
        record.screen.height = 600;
        return record;
    }();

private:
    std::filesystem::path before_;
};

}  // namespace zelk::gfx::test_support
