/*
 * Reads from a byte range with bounds checks, answering a read past the end with a fallback, false
 * or nullopt.
 */
#include "zelk/base/memory/byte_source.hpp"

#include <cstring>

#include "zelk/base/memory/range_check.hpp"

namespace zelk {

std::pair<std::uint8_t, bool> ByteSource::byte_at(std::size_t position, std::uint8_t fallback) const {
    if (position >= bytes_.size()) return {fallback, false};
    return {bytes_[position], true};
}

bool ByteSource::copy(std::size_t position, std::size_t count, std::uint8_t* destination) const {
    if (plain_buffer::fits(bytes_.size(), position, count)) {
        if (count) std::memcpy(destination, bytes_.data() + position, count);
        return true;
    }
    // An overlong read still copies the bytes that exist: 4 bytes asked at position 8 of 10 copies
    // two, then returns false.
    if (position < bytes_.size())
        std::memcpy(destination, bytes_.data() + position, bytes_.size() - position);
    return false;
}

std::optional<std::uint32_t> ByteSource::u32_at(std::size_t position) const {
    if (!plain_buffer::fits(bytes_.size(), position, 4)) return std::nullopt;
    std::uint32_t value = 0;
    // Copying the bytes allows any position, aligned or not.
    std::memcpy(&value, bytes_.data() + position, 4);
    return value;
}

}  // namespace zelk
