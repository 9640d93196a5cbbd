/*
 * Reads a host folder into a list of names and kinds in one pass. A missing folder gives no
 * entries and failed false; any other failure to open it sets failed.
 */
#include "files/paths/list_folder.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/paths/host_path.hpp"

namespace zelk::files {

FolderListing list_folder(std::string_view folder) {
    const std::string path(folder);
    DIR* dir = opendir(path.c_str());
    if (!dir) return {std::nullopt, errno != ENOENT};
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so errno must be cleared before each call.
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry) {
            // An entry that cannot be read is one of unknown kind; the listing ends there.
            if (errno != 0) entries.push_back({"", EntryKind::Unknown});
            break;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat status;
        EntryKind kind = EntryKind::Unknown;
        // An entry whose status cannot be read, such as one removed meanwhile, stays listed as
        // Unknown.
        if (lstat(join_host(path, name).c_str(), &status) == 0) {
            kind = S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
        }
        entries.push_back({std::string(name), kind});
    }
    closedir(dir);
    return {std::move(entries), false};
}

}  // namespace zelk::files
