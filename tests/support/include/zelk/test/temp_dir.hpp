// A temporary folder made for one test and removed with everything in it afterwards, with
// helpers to lay out small synthetic game folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zelk::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder (making its folders); relative paths use "/".
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
    std::filesystem::path write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(std::string_view relative) const;
    // The smallest folder that counts as holding game data.
    void make_game_folder() const;

private:
    std::filesystem::path path_;
};

}  // namespace zelk::test
