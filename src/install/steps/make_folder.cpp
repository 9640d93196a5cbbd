/*
 * Makes a folder by trying each prefix of its path from the top down, after one stat that tells
 * whether it was there.
 */
#include "install/steps/make_folder.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "files/open/open_files.hpp"

namespace zelk::install {

MadeFolder make_folder(const std::string& folder) {
    struct stat status;
    if (::stat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return {true, std::nullopt};
        return {false, InstallError::folder(folder, "not a folder")};
    }
    // Starting at 1 skips the root's slash: "/a/b" tries "/a", then "/a/b". Existing parents pass
    // through EEXIST.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return {false, InstallError::folder(part, files::detail::io_error(errno).text)};
    }
    return {false, std::nullopt};
}

}  // namespace zelk::install
