/*
 * Calls write until the span is empty, and turns a failure into text for the caller.
 */
#include "video/write_all.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelk::video {

std::optional<std::string> write_all_bytes(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(descriptor, bytes.data(), bytes.size());
        // A signal came before any byte was taken, so the same span is tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return std::string(std::strerror(errno));
        if (wrote == 0) return std::string("nothing was taken");
        // A write may take only part: of 10 bytes with 4 taken, the last 6 go round again.
        bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return std::nullopt;
}

std::optional<std::string> write_all_text(int descriptor, std::string_view text) {
    return write_all_bytes(descriptor, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace zelk::video
