// The process-wide 1,024-byte report buffer that holds the fatal report and the version text.
// It has no lock: the fatal path (after the workers have stopped) and one start-up step on the
// game thread are its only writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::standalone {

inline constexpr std::size_t report_buffer_size = 1024;

// Copies the bytes at the offset, or writes nothing and refuses with "past the end of a buffer".
Status write_report_bytes(std::size_t offset, std::span<const std::uint8_t> bytes, std::string_view what);
Status write_report_bytes(std::size_t offset, std::string_view bytes, std::string_view what);

const std::array<std::uint8_t, report_buffer_size>& report_buffer();
// The text at the start of the buffer, up to its first zero byte.
std::string_view report_text();

}  // namespace zelk::standalone
