/*
 * Owns a fresh folder for a test, writes and reads files under it by relative path, and removes it
 * with everything inside on destruction.
 */
#include "zelk/test/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zelk::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelk-test-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so path_ is taken only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view bytes) const {
    auto target = path_ / std::filesystem::path(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::filesystem::path TempDir::write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> TempDir::read(std::string_view relative) const {
    // A file that cannot be opened reads as empty.
    std::ifstream in(path_ / std::filesystem::path(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempDir::make_game_folder() const {
    // The length is given because a view of the bare literal would end at its first zero byte.
    write("files/d/gfx/jade.bun", std::string_view("\0\0\0\0", 4));
    write("var/tov.zog", std::string_view());
}

}  // namespace zelk::test
