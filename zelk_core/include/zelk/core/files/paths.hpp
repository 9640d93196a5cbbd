// Generated game paths: a slot number filled into a template, and the names of the automatic
// save and replay files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::files::paths {

// Writes the slot's last two digits over the "!!" nearest the end (else the "00" nearest the
// end); a pair at the first byte is never taken. BadInput for an empty or 256-byte-or-longer
// template; Fatal with an empty text when there is no marker.
Result<std::string> slot_path(std::string_view template_path, std::uint32_t slot);

// "savedata\replay\auto" (kind false) or "savedata\savegame\auto" (kind true) and the number.
std::string auto_file_name(bool saved_game, std::uint64_t number);

}  // namespace zelk::files::paths
