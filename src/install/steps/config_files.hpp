// The installation's three small text files: var\install.cfg (the installation status),
// var\tov.zog (the installation record: where the game data came from, the install mode and the
// language folder) and lang.cfg (the installed languages).
#pragma once

#include <optional>

#include <cstddef>
#include <string>
#include <string_view>

#include "files/open/scratch.hpp"
#include "install/pages/vars.hpp"
#include "install/steps/install_error.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// The text with "\" added unless it ends in "/" or "\"; an error for 255 bytes or more.
Result<std::string> directory_path(std::string_view text);

// Copies language n's folder (1 to 9) into the language folder of the installation directories;
// nothing when n is past the list.
Status select_language(InstallVars& vars, std::size_t n);

namespace config_files {

// The exact bytes of the two files.
std::string status_text(std::uint8_t status);
Result<std::string> record_text(InstallVars& vars);

// Reads var\install.cfg into the status and the installed folder (nothing changes without a
// good "status=" line).
void read_status(InstallVars& vars);
// Writes install.cfg into the installed folder's var folder when that folder exists, and logs
// the outcome.
void write_status(InstallVars& vars);
// Reads var\tov.zog through the scratch buffer into the installation directories (a missing
// file changes nothing).
Status load_record(files::scratch::ScratchArea& scratch);
// Writes var\tov.zog from the source folder and the language folder (at most the session's
// 1,024-byte text buffer). None when it was written whole; a Record error when the file did not
// open or was not written whole and closed; a Refused error when its text was refused (a
// directory room without its end, a text past its buffer, a refused save), nothing written.
std::optional<InstallError> write_record(InstallVars& vars);
// Reads lang.cfg through the scratch buffer into the language list and selects language 1.
Status load_languages(InstallVars& vars, files::scratch::ScratchArea& scratch);

}  // namespace config_files

}  // namespace zelk::install
