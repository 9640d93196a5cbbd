// Range checks of fixed-size buffers: done before any byte is touched, reported through the
// host hooks on failure, and answered with the error "past the end of a buffer".
#pragma once

#include <cstddef>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::plain_buffer {

inline constexpr std::string_view past_the_end = "past the end of a buffer";

// The test every buffer check makes: offset + length neither overflows nor passes the size.
inline bool fits(std::size_t size, std::size_t offset, std::size_t length) {
    std::size_t end = 0;
    return !__builtin_add_overflow(offset, length, &end) && end <= size;
}

// Passes when offset + length does not overflow and is at most size (ending exactly at the
// size is allowed). On failure reports
// "session: {what}: {length} bytes at 0x{offset} of a 0x{size}-byte buffer".
Status check_range(std::size_t size, std::size_t offset, std::size_t length, std::string_view what);

// As check_range, for the buffers of an area of their own, with the numbers in decimal:
// "{area}: {what}: {length} bytes at {offset} of a {size}-byte buffer".
Status check_area_range(std::string_view area, std::size_t size, std::size_t offset, std::size_t length,
                        std::string_view what);

inline Status check_256(std::size_t offset, std::size_t length, std::string_view what) {
    return check_range(256, offset, length, what);
}
// Used by: nothing ("the range checks of fixed buffers of 256, 160 and 32,768 bytes"; the one
// 160-byte text the Parts pass through it, the stage surface's mask names record, has no field).
inline Status check_160(std::size_t offset, std::size_t length, std::string_view what) {
    return check_range(160, offset, length, what);
}
inline Status check_32768(std::size_t offset, std::size_t length, std::string_view what) {
    return check_range(32768, offset, length, what);
}

}  // namespace zelk::plain_buffer
