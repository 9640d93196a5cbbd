/*
 * Maps a game path to the host and asks for its status; stat follows links, so a link to a regular
 * file counts, and a missing path gives false.
 */
#include "files/paths/regular_file.hpp"

#include <sys/stat.h>

#include <string>

#include "files/paths/host_path.hpp"

namespace zelk::files {

bool is_regular_file(std::string_view game_path) {
    const std::string host = instance_host_path(game_path);
    struct stat status {};
    return ::stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace zelk::files
