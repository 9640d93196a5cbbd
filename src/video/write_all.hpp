// Writes every byte to a file descriptor, retrying interrupted writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelk::video {

// None, or the reason ("nothing was taken" for a write of no bytes).
std::optional<std::string> write_all_bytes(int descriptor, std::span<const std::uint8_t> bytes);
std::optional<std::string> write_all_text(int descriptor, std::string_view text);

}  // namespace zelk::video
