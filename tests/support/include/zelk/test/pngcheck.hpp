// Checks a PNG file with the pngcheck tool outside the project.
#pragma once

#include <filesystem>
#include <optional>

namespace zelk::test {

// None when pngcheck is not installed; else whether it accepted the file.
std::optional<bool> pngcheck_accepts(const std::filesystem::path& file);

}  // namespace zelk::test
