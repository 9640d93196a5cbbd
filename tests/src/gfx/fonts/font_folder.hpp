// A temporary game folder for font tests: the working folder while the test runs, with a
// picture buffer allocated and the room every font sheet is loaded into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "gfx/fonts/build_fonts.hpp"
#include "logfile/game_log.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx::test_fonts {

using test::Bytes;

// The test palette with magenta at index 9, the frame colour of the sheets.
inline Bytes magenta_palette() {
    Bytes palette = test::pcx_palette();
    palette[27] = 0xFF;
    palette[28] = 0x00;
    palette[29] = 0xFF;
    return palette;
}

inline Bytes sheet_8bit(const std::vector<Bytes>& rows, const Bytes& palette = magenta_palette()) {
    return test::pcx_8bit(static_cast<std::uint16_t>(rows[0].size()), static_cast<std::uint16_t>(rows.size()),
                          rows, 0, palette);
}

class FontFolder : public ::testing::Test {
  public:
    void SetUp() override {
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        ASSERT_TRUE(allocate_picture_buffer(owner).ok());
        store.fonts_kilobytes = 64;
        owner.room_width = 800;
        owner.room_height = 600;
        owner.pitch_code = -3;
        screen.layout = layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, KnownLayouts{}).layout;
    }
    void TearDown() override {
        logfile::start_log();
        logfile::set_log_level(1);
        std::filesystem::current_path(before_);
    }
    void put(std::string_view relative, const Bytes& bytes) { dir.write(relative, bytes); }
    std::string game_log() const {
        const Bytes bytes = dir.read("var/logfile.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    test::TempDir dir;
    GfxOwner owner;
    GlyphStore store;
    ListFields scratch;
    FontScreen screen;

  private:
    std::filesystem::path before_;
};

}  // namespace zelk::gfx::test_fonts
