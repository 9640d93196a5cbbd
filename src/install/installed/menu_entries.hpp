// The applications-menu entries of an installed folder (play, uninstall, read the readme) in the
// desktop entry format, and the game's icon beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::install {

inline constexpr std::string_view program_name = "zelk";

struct MenuEntry {
    std::string path;       // what it opens
    std::string arguments;  // "" or "-u"
    std::string name;
};

// Play, uninstall and readme, in that order, for a host folder.
std::vector<MenuEntry> menu_entries(std::string_view folder);
// "Oskevar", a space and the name, lower-cased, spaces as "-".
std::string entry_file_name(std::string_view entry_name);
std::string desktop_file_path(std::string_view applications, std::string_view entry_name);
// The user data folder's icons/hicolor/512x512/apps/oskevar.png, or none.
std::optional<std::string> icon_path();

// The Exec value: "xdg-open" and the quoted path for a ".txt" file, else the quoted path and the
// arguments; quoted and escaped as desktop entries require.
std::string exec_text(const MenuEntry& entry);
// The whole file text of an entry.
std::string desktop_text(const MenuEntry& entry, std::string_view folder,
                         const std::optional<std::string>& icon);

// The icon picture the program holds: a 512 by 512 RGB PNG.
std::vector<std::uint8_t> icon_png();

// After an install: writes the icon and the three entries (logging each); after an uninstall:
// removes them. Failures are logged and the rest goes on.
void add_menu_entries(std::string_view folder);
void remove_menu_entries(std::string_view folder);

}  // namespace zelk::install
