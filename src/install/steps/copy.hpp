// Copying the game files: the walk of the installed file set over a source folder, the copy of
// each file with its modification time, the progress bar, and the free-space test before it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/paths/list_folder.hpp"
#include "install/pages/vars.hpp"
#include "install/steps/install_error.hpp"
#include "zelk/core/install/model.hpp"

namespace zelk::install {

inline constexpr std::uint32_t space_needed_kib = 665600;
inline constexpr std::uint64_t redraw_period_ms = 66;
inline constexpr std::uint32_t bar_full = 400;

// A folder's entries; none with an empty error when the folder is missing, none with the
// system's error text when it cannot be read.
struct Listing {
    std::optional<std::vector<files::FolderEntry>> entries;
    std::string error;
};
using Lister = std::function<Listing(const std::string& host)>;
Listing list_host_folder(const std::string& host);

struct FileLists {
    std::vector<std::string> folders;  // game paths to make, in walk order
    std::vector<std::string> files;    // game paths below the source folder, in walk order
    std::vector<InstallError> problems;
};

// Walks the file set over the source folder (a host folder text ending in "/").
Result<FileLists> list_game_files(std::string_view source, const std::vector<model::FileSetNode>& set,
                                  const Lister& lister = list_host_folder);

// Copies one host file onto another (created or emptied, 0666) with its modification time.
std::optional<FileCopyError> copy_file(const std::string& from, const std::string& to);

// The bytes available to an unprivileged user on the file system of an existing host path.
using SpaceQuery = std::function<std::optional<std::uint64_t>(const std::string& host)>;
std::optional<std::uint64_t> statvfs_available(const std::string& host);
// Free KiB at the nearest existing folder at or above the host path, at most 0xFFFFFFFF;
// none when no folder exists above it or the query fails.
std::optional<std::uint32_t> free_kilobytes(const std::string& host,
                                            const SpaceQuery& query = statvfs_available);

// What the copy draws on and reads while it runs.
class CopyHost {
  public:
    virtual ~CopyHost() = default;
    virtual std::uint64_t monotonic_ms() = 0;
    virtual void take_events() = 0;
    virtual bool quit() = 0;
    // Draws the bar of that width (0 to 400) and the percentage.
    virtual Status draw_progress(std::uint32_t bar_width) = 0;
    // Whether a key was pressed since the last call (read and cleared).
    virtual bool take_any_key() = 0;
};

struct CopyOutcome {
    bool stopped = false;             // a key stopped it after a file
    std::vector<std::string> made;    // folders that did not exist before (game paths)
    std::vector<std::string> copied;  // files copied (game paths)
};
struct CopyResult {
    std::optional<InstallError> error;
    CopyOutcome outcome;
};

// The bar width for copied of total files; refused for a total of 0.
Result<std::uint32_t> bar_width(std::uint64_t copied, std::uint32_t total);

// Copies the file set from the source folder into the destination (host folders ending in "/").
CopyResult copy_game_files(const std::string& source, const std::string& destination,
                           const std::vector<model::FileSetNode>& set, CopyHost& host,
                           const Lister& lister = list_host_folder);

}  // namespace zelk::install
