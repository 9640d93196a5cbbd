/*
 * Reads an open file's size with fstat, turning a failed lookup or a failed fstat alike into none.
 */
#include "gfx/pictures/open_file_size.hpp"

#include <sys/stat.h>

namespace zelk::files {

std::optional<std::uint32_t> open_file_size(FileId id) {
    const auto size = with_open_file(id, [](int fd) -> Result<std::uint32_t> {
        struct stat info{};
        // Larger sizes are refused, not cut: 4,294,967,296 would become 0.
        if (::fstat(fd, &info) != 0 || info.st_size < 0 || info.st_size > 0xFFFFFFFF) {
            return Error::bad_input("no size");
        }
        return static_cast<std::uint32_t>(info.st_size);
    });
    if (!size.ok()) return std::nullopt;
    return *size;
}

}  // namespace zelk::files
