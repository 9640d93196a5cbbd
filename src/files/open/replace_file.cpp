/*
 * Replaces a file by renaming a finished temporary over it, with paths taken in the instance
 * folder. The caller writes under the temporary_of name first, then calls put_in_place, or
 * drop_temporary to give up.
 */
#include "files/open/replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/paths/host_path.hpp"

namespace zelk::files {

std::string temporary_of(std::string_view game_path) {
    return std::string(game_path) + ".tmp";
}

Status put_in_place(std::string_view temporary, std::string_view target) {
    // Both in this run's instance folder, where the temporary file was opened.
    const std::string from = instance_host_path(temporary), to = instance_host_path(target);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // Saved at once, because the calls that build the error text may change errno.
        int error = errno;
        return Error{ErrorKind::BadInput, std::string(std::strerror(error)), static_cast<std::uint32_t>(error)};
    }
    return ok();
}

void drop_temporary(std::string_view temporary) {
    std::remove(instance_host_path(temporary).c_str());
}

Result<std::string> set_aside(std::string_view game_path) {
    const std::string from = instance_host_path(game_path);
    // The suffix is added to the host path, after the game path has been mapped.
    const std::string to = from + ".bad";
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return Error{ErrorKind::BadInput, std::string(std::strerror(error)), static_cast<std::uint32_t>(error)};
    }
    return to;
}

}  // namespace zelk::files
