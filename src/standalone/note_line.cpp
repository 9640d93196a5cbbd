/*
 * Builds the whole line before writing, so it usually goes out in one call; partial writes are
 * continued, interrupted ones retried, and other errors dropped silently.
 */
#include "standalone/note_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace zelk::standalone {

void note_line(std::string_view line) {
    std::string whole = "zelk: ";
    whole += line;
    whole += '\n';
    std::string_view rest = whole;
    while (!rest.empty()) {
        const ssize_t put = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
}

}  // namespace zelk::standalone
