/*
 * Turns a failed fits test into a bad_input error, after reporting the label, length, offset and
 * buffer size through host_hooks; the returned error carries just the fixed past_the_end text.
 */
#include "zelk/base/memory/range_check.hpp"

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::plain_buffer {

// Offset and size go through hex in this report, while check_area_range prints them in decimal.
Status check_range(std::size_t size, std::size_t offset, std::size_t length, std::string_view what) {
    if (fits(size, offset, length)) return ok();
    host_hooks::report(fmt::format("session: {}: {} bytes at {} of a {}-byte buffer", what, length, hex(offset),
                                   hex(size)));
    return Error::bad_input(std::string(past_the_end));
}

Status check_area_range(std::string_view area, std::size_t size, std::size_t offset, std::size_t length,
                        std::string_view what) {
    if (fits(size, offset, length)) return ok();
    host_hooks::report(fmt::format("{}: {}: {} bytes at {} of a {}-byte buffer", area, what, length, offset, size));
    return Error::bad_input(std::string(past_the_end));
}

}  // namespace zelk::plain_buffer
