/*
 * Small helpers that give a file read as a plain pair and copy a text buffer out whole.
 */
#include "files/open/small_reads.hpp"

#include <cstring>

namespace zelk::files {

std::pair<std::size_t, bool> read_some(FileId id, std::span<std::uint8_t> buffer) {
    auto read = read_file(id, buffer);
    // A failed read gives 0 and false, while the end of the file gives 0 and true.
    if (!read) return {0, false};
    return {read.value(), true};
}

}  // namespace zelk::files

namespace zelk::plain_buffer {

std::array<std::uint8_t, 1024> copy_text_buffer(PlainBuffer<1024>& buffer) {
    std::array<std::uint8_t, 1024> copy;
    std::memcpy(copy.data(), buffer.read()->data(), copy.size());
    return copy;
}

}  // namespace zelk::plain_buffer
