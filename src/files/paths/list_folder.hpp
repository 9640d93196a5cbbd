// Folder listings for walks that must not follow links: each entry's kind comes from its own
// status, so a link to a folder counts as a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::files {

enum class EntryKind : std::uint8_t { Folder = 0, Other = 1, Unknown = 2 };

struct FolderEntry {
    std::string name;  // the bytes the folder holds, unchecked
    EntryKind kind = EntryKind::Unknown;
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

struct FolderListing {
    std::optional<std::vector<FolderEntry>> entries;  // in the order the folder gives them
    bool failed = false;  // with no entries: the folder could not be listed, and it is not missing
};

// The entries of a host folder, without "." and "..".
FolderListing list_folder(std::string_view folder);

}  // namespace zelk::files
