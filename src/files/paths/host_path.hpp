// Host paths: a resolved game path becomes the path of the file as it really is on the host.
// Separators become "/", the text becomes UTF-8, a drive prefix is dropped, and each part is
// matched without regard to case against what its folder holds (listings are cached).
#pragma once

#include <string>
#include <string_view>

namespace zelk::files {

// Never fails: a part that matches nothing is kept as given.
std::string host_path(std::string_view game_path);
// The same for a path of this run's settings or save folders, moved into its instance's folder
// first as the file's opening moves it (instance_path).
std::string instance_host_path(std::string_view game_path);

// The folder joined with the part's name as the folder holds it, matched without regard to
// case; the part unchanged when nothing matches. "." and ".." are joined as they are.
std::string find_child(std::string_view folder, std::string_view part);

// Joins with one "/" unless the folder is empty or ends with "/".
std::string join_host(std::string_view folder, std::string_view name);

}  // namespace zelk::files
