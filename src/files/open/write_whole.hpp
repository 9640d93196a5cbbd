// Writing a run of bytes to an open file id whole: the host's short writes are carried on until
// every byte is written or the file takes no more.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "files/open/open_files.hpp"

namespace zelk::files {

struct WholeWrite {
    std::uint32_t count = 0;
    bool whole = false;
    friend bool operator==(const WholeWrite&, const WholeWrite&) = default;
};

// Writes the bytes under the file's own lock. An id that is not open, or a write error before any
// byte, gives (0, false); a file that stops taking bytes gives the count it took.
WholeWrite write_file_whole(FileId id, std::span<const std::uint8_t> bytes);

// Ends an open file at the length given, dropping what lies after it (the bytes of a write cut
// short that later bytes written before them did not cover); false when the id is not open or the
// host refuses.
bool end_file_at(FileId id, std::uint64_t length);

// Tests put a writer of their own before the host's (an empty one removes it): for the bytes
// offered it gives the count the file takes, as one host write does, or none to let the host write.
using WriteSeam = std::function<std::optional<std::size_t>(FileId, std::span<const std::uint8_t>)>;
void set_write_seam(WriteSeam seam);

}  // namespace zelk::files
