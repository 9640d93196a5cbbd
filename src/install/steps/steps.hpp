// The two working pages of the installer: the install step (copy the game into the chosen
// folder) and the uninstall step (remove what an install put there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/pages/vars.hpp"
#include "install/steps/copy.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// One line of a message page: typeface slot, text id, place.
struct MessageLine {
    std::uint64_t slot;
    std::uint32_t text_id;
    std::int32_t x;
    std::int32_t y;
};
inline const std::vector<MessageLine> failure_lines{{40, 177, 425, 350}, {40, 179, 425, 400}};
inline const std::vector<MessageLine> stopped_lines{{40, 179, 425, 350}};

class StepHost : public CopyHost {
  public:
    virtual Status draw_copy_page() = 0;
    virtual Status draw_uninstall_page() = 0;
    virtual Status show_messages(const std::vector<MessageLine>& lines) = 0;
    // Waits up to the game-clock milliseconds, less when a key comes or the quit flag is set.
    virtual void wait_a_while(std::uint32_t ms) = 0;
    // The window was closed while the copy ran: set the quit switch now and start the
    // window-closed watch.
    virtual void quit_after_copy() = 0;
};

struct StepSeams {
    SpaceQuery space = statvfs_available;
    Lister lister = list_host_folder;
};

enum class StepEnd : std::uint8_t { Success = 0, FolderFailure = 2, SpaceFailure = 3 };

// The file, inside the installed folder, that lists what the install put there.
inline constexpr std::string_view installed_list_path = "var/installed.lst";

Result<StepEnd> install_step(InstallVars& vars, StepHost& host, const StepSeams& seams = {});
Status uninstall_step(InstallVars& vars, StepHost& host);

// Whether a folder is safe to remove things from: its canonical path equals the given path (no
// symbolic link on the way), and it is neither the root nor the home folder nor above it. The
// canonical path, or the reason it is refused.
struct SafeFolder {
    std::string canonical;
    std::string refusal;
};
SafeFolder safe_folder(const std::string& folder);

}  // namespace zelk::install
