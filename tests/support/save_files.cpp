/*
 * Builds a zero-filled save image of head.size bytes and lays magic, version, time and name over
 * it; the size must cover them.
 */
#include "zelk/test/save_files.hpp"

#include <cstring>

namespace zelk::test {

std::string save_file(const SaveHead& head) {
    std::string bytes(head.size, '\0');
    bytes.replace(0, head.magic.size(), head.magic);
    std::memcpy(bytes.data() + 8, &head.version, 4);
    std::memcpy(bytes.data() + 12, &head.time, 4);
    bytes.replace(head.name_at, head.name.size(), head.name);
    return bytes;
}

}  // namespace zelk::test
