// The installer's one way of making a folder: the folder and every missing parent, mode 0777, as
// the destination and each folder of the copy need.
#pragma once

#include <optional>
#include <string>

#include "install/steps/install_error.hpp"

namespace zelk::install {

struct MadeFolder {
    bool existed = false;               // the folder was there before
    std::optional<InstallError> error;  // Folder: the part that could not be made and the system's text
};

// The host folder (no trailing "/" needed) made with its missing parents.
MadeFolder make_folder(const std::string& folder);

}  // namespace zelk::install
