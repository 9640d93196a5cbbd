// Folder operations of the installer and the start-up: host paths of game paths, entering a
// folder, making a typed folder absolute, the default destination and whether the folder still
// needs installing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "install/pages/vars.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// XDG_DATA_HOME, else LOCALAPPDATA (each only when absolute), else HOME/.local/share; or none.
std::optional<std::string> user_data_folder();

// The host path of a game path given as UTF-8 text: into Windows-1252, through the instance
// mapping, then the host path.
std::string game_host_path(std::string_view text);
// Makes the host path of the game path the current folder; false (and no change) on failure.
bool enter_folder(std::string_view text);

// True when the folder holds files\d\gfx\jade.bun and neither var\tov.zog nor var\install.cfg.
bool needs_installing();

// The typed folder made absolute and ending in "/": none for a drive path, a control character
// or a home-relative text without HOME; an error when the current folder's text is not UTF-8.
Result<std::optional<std::string>> normalise_folder(std::string_view typed);
// The installed folder normalised into the normalised destination; whether it was set.
// The installed folder as a host folder: its game-path form ends in "\", which a host path would
// take as a part of the last name; that end (and any "/") goes, but a lone root stays.
std::string installed_host_folder(std::string installed);
Result<bool> normalise_installed_folder(InstallVars& vars);
// Sets the destination text (see the installer's destination page).
void default_destination(InstallVars& vars);

// The process's current folder as UTF-8 text, or none.
std::optional<std::string> current_folder_text();

}  // namespace zelk::install
