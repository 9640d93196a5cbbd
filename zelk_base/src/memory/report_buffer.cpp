/*
 * Keeps one zero-initialised byte buffer for the whole process; writes are range-checked before
 * copying, and the readers expose the buffer itself, so later writes show through.
 */
#include "zelk/base/memory/report_buffer.hpp"

#include <cstring>

#include "zelk/base/memory/range_check.hpp"

namespace zelk::standalone {
namespace {
std::array<std::uint8_t, report_buffer_size> buffer{};
}

Status write_report_bytes(std::size_t offset, std::span<const std::uint8_t> bytes, std::string_view what) {
    ZELK_TRY(plain_buffer::check_range(report_buffer_size, offset, bytes.size(), what));
    // An empty span may hold a null pointer, which memcpy does not accept even for zero bytes.
    if (!bytes.empty()) std::memcpy(buffer.data() + offset, bytes.data(), bytes.size());
    return ok();
}

Status write_report_bytes(std::size_t offset, std::string_view bytes, std::string_view what) {
    return write_report_bytes(
        offset, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), what);
}

const std::array<std::uint8_t, report_buffer_size>& report_buffer() { return buffer; }

// The text ends at the first zero byte, or at the buffer's full size if there is none.
std::string_view report_text() {
    const char* start = reinterpret_cast<const char*>(buffer.data());
    return std::string_view(start, strnlen(start, buffer.size()));
}

}  // namespace zelk::standalone
