// The binding's lines in the program log, each "net: steam: {text}".
#pragma once

#include <string_view>

namespace zelk::steam {

// One program log line (dropped before the log is open).
void write_log(std::string_view text);

}  // namespace zelk::steam
