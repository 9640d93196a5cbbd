// A test inside a fresh copy of the smallest complete game folder (the current folder while it
// runs), with the game log on at level 1 and the files of the folder at hand to cut.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../install/game_log_folder.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The folder's files, built once: the builder's bytes do not change between tests.
inline const DemoFolder& demo() {
    static const DemoFolder built = demo_folder();
    return built;
}

// A picture's texels (0xAARRGGBB rows) after the game's colour key: alpha 0 where it is keyed out.
inline std::vector<std::vector<std::uint32_t>> keyed_rows(std::vector<std::vector<std::uint32_t>> rows) {
    for (auto& row : rows) {
        std::vector<std::uint8_t> pixels(4 * row.size());
        for (std::size_t x = 0; x < row.size(); ++x) std::memcpy(pixels.data() + 4 * x, &row[x], 4);
        gfx::key_texture_pixels(pixels, 0x010101);
        for (std::size_t x = 0; x < row.size(); ++x) std::memcpy(&row[x], pixels.data() + 4 * x, 4);
    }
    return rows;
}

// The first half of a file's bytes (at least one byte less than the whole).
inline std::vector<std::uint8_t> cut_bytes(const FolderFile& file) {
    return {file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(file.bytes.size() / 2)};
}

class InDemoFolder : public GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        write_folder(dir.path(), demo());
    }
    // Cuts the file at the path to its first half.
    void cut(const FolderFile& file) const { dir.write(file.path, cut_bytes(file)); }
    std::vector<std::uint8_t> bytes_of(std::string_view path) const { return demo().file(path).bytes; }
};

}  // namespace zelk::test
