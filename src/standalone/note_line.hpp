// Lines written before the program log is open (the game-data check, the picker, the import):
// "zelk: " and the line on standard error.
#pragma once

#include <string_view>

namespace zelk::standalone {

void note_line(std::string_view line);

}  // namespace zelk::standalone
