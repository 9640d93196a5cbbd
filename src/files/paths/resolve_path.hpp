// Game path resolution: the one place where a game path ("files\d\...", ";3"/";4" markers,
// "%" for the language folder) becomes the path that the file operations open. The result is
// still a game path; the instance mapping and the host path follow when a file is opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/paths/directories.hpp"
#include "zelk/base/error.hpp"

namespace zelk::files {

// The largest resolved path (a NUL after it fills 256 bytes).
inline constexpr std::size_t resolved_limit = 255;

// Folder text 0 (data) or 1 (language) of the process's installation directories, or the
// refusal "a directory without its end in its room".
Result<std::string> directory_text(std::size_t index);
Result<std::string> directory_text_of(const install::InstallDirectories& dirs, std::size_t index);

// Resolves with the process's installation directories. Refusals are BadInput with the text.
Result<std::string> resolve_path(std::string_view game_path);
Result<std::string> resolve_path_with(const install::InstallDirectories& dirs, std::string_view game_path);

// For paths that come from outside the player's hands (replays, save codes, the network): refuses
// a ":", a ".." part, a leading separator and a NUL before resolving, so the result stays inside
// the game folder.
Result<std::string> resolve_checked_path(std::string_view game_path);

}  // namespace zelk::files
