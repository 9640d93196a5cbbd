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

// The added texts of the steps' closing pages.
inline constexpr std::uint16_t installed_into_text = 0x21EC;  // "The game was installed into {}."
inline constexpr std::uint16_t not_copied_text = 0x21F9;  // "The install ended with {} files not copied:"
inline constexpr std::uint16_t press_a_key_text = 0x21FA;  // "Press a key to go on."
inline constexpr std::uint16_t removed_all_text = 0x21FB;   // "The game and its saved data were removed from {}."
inline constexpr std::uint16_t removed_kept_text = 0x21FC;  // "The game was removed from {}; its saved data ..."
inline constexpr std::uint16_t left_files_text = 0x21FD;    // "Left there, as the install did not put them there: {}"
inline constexpr std::uint16_t nothing_removed_text = 0x21FE;  // "Nothing was removed."
inline constexpr std::uint16_t refused_text = 0x21FF;       // "Nothing was removed: {}"

class StepHost : public CopyHost {
  public:
    virtual Status draw_copy_page() = 0;
    virtual Status draw_uninstall_page() = 0;
    virtual Status show_messages(const std::vector<MessageLine>& lines) = 0;
    // A step's closing page: the lines of text one under another over the backdrop and, under
    // them, that a key goes on; shown until a key is pressed (or the quit flag is set).
    virtual Status show_closing_page(const std::vector<std::string>& lines) = 0;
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
