// Checked access to the game's fixed buffers at their call sites, one pattern for every size:
// reads and writes check offset + length before a byte moves and refuse what would pass the end
// ("past the end of a buffer", reported with the caller's name); text fields end at their first 0.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::plain_buffer {

inline constexpr std::string_view text_past_buffer = "a text past its buffer";

// A copy of length bytes at the offset, under a shared borrow.
template <std::size_t N>
Result<std::string> read_at(PlainBuffer<N>& buffer, std::size_t offset, std::size_t length, std::string_view what) {
    ZELK_TRY(check_range(N, offset, length, what));
    const auto bytes = buffer.read();
    return std::string(reinterpret_cast<const char*>(bytes->data() + offset), length);
}

// The text of a field at an offset inside a larger buffer: the offset past the buffer is "a text
// past its buffer"; the text runs to the first 0 before the buffer's end.
template <std::size_t N>
Result<std::string> text_at(PlainBuffer<N>& buffer, std::size_t offset) {
    if (offset > N) return Error::bad_input(std::string(text_past_buffer));
    const auto bytes = buffer.read();
    return text_before_nul(bytes->data() + offset, N - offset);
}

// The text of a field that may fill its buffer (the lobby's 64-byte fields): no failure.
template <std::size_t N>
std::string whole_text(PlainBuffer<N>& buffer) {
    const auto bytes = buffer.read();
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(bytes->data(), 0, N));
    return std::string(reinterpret_cast<const char*>(bytes->data()), nul ? static_cast<std::size_t>(nul - bytes->data()) : N);
}

}  // namespace zelk::plain_buffer
