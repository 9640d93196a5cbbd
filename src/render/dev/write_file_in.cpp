/*
 * Writes the bytes to a temporary file beside the target and renames it into place, so a failed
 * write leaves an earlier file of that name as it was.
 */
#include "render/dev/write_file_in.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zelk::render::dev {

bool write_file_in(const std::string& folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here; it must come before the
    // rename.
    const bool closed = std::fclose(out) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, target, renamed);
    // A failed rename would otherwise leave the .tmp file behind.
    if (renamed) std::filesystem::remove(temporary, ignored);
    return !renamed;
}

}  // namespace zelk::render::dev
