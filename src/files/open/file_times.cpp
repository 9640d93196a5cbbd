/*
 * Reads and sets the time of an open file by its id, making each host call under that file's lock.
 */
#include "files/open/file_times.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "zelk/core/files/dos_time.hpp"

namespace zelk::files::io {

Result<std::uint32_t> file_dos_time(FileId id) {
    return with_open_file(id, [](int fd) -> Result<std::uint32_t> {
        struct stat status;
        if (::fstat(fd, &status) != 0) return detail::io_error(errno);
        return dos_time_of(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    });
}

Status set_file_dos_time(FileId id, std::uint32_t dos_time) {
    // Converted before the file is held, so a bad DOS date fails without touching it.
    Result<std::int64_t> seconds = unix_seconds_of(dos_time);
    if (!seconds.ok()) return seconds.error();
    return with_open_file(id, [&](int fd) -> Status {
        // futimens takes the access time first, then the modification time.
        const timespec both[2] = {{static_cast<time_t>(*seconds), 0}, {static_cast<time_t>(*seconds), 0}};
        if (::futimens(fd, both) != 0) return detail::io_error(errno);
        return ok();
    });
}

}  // namespace zelk::files::io
