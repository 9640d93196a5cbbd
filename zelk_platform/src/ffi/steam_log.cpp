/*
 * Prefixes Steam messages and hands each to the program log as one line.
 */
#include "ffi/steam_log.hpp"

#include <string>

#include "zelk/platform/program_log.hpp"

namespace zelk::steam {

void write_log(std::string_view text) {
    std::string line = "net: steam: ";
    line += text;
    logfile::write_program_line(line);
}

}  // namespace zelk::steam
