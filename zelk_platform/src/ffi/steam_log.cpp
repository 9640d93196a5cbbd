#include "ffi/steam_log.hpp"

#include <string>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::steam {

void write_log(std::string_view text) {
    std::string line = "net: steam: ";
    line += text;
    host_hooks::report(line);
}

}  // namespace zelk::steam
