#include "files/open/replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"

namespace zelk::files {
namespace {

// Where the host keeps a game path, in this copy's own folders when it is a numbered instance,
// as the file was opened and written there.
std::string placed_host_path(std::string_view game_path) {
    return host_path(shell::instance_path(game_path).value_or(std::string(game_path)));
}

}  // namespace

std::string temporary_of(std::string_view game_path) {
    return std::string(game_path) + ".tmp";
}

Status put_in_place(std::string_view temporary, std::string_view target) {
    const std::string from = placed_host_path(temporary), to = placed_host_path(target);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return Error{ErrorKind::BadInput, std::string(std::strerror(error)), static_cast<std::uint32_t>(error)};
    }
    return ok();
}

void drop_temporary(std::string_view temporary) {
    std::remove(placed_host_path(temporary).c_str());
}

}  // namespace zelk::files
