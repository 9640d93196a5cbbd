// The session protocol's byte fields: little-endian words, length-prefixed byte strings and
// texts (which must be UTF-8), read with a cursor that checks every field against the bytes that
// remain and never reads past them. A field that runs short gives none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::net {
using Bytes = std::vector<std::uint8_t>;
}

namespace zelk::net::dp_session::wire {

class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return at_; }
    std::size_t remaining() const { return bytes_.size() - at_; }
    // The next n bytes, or none when fewer remain (the cursor then stays where it was).
    std::optional<std::span<const std::uint8_t>> take(std::size_t n);
    std::optional<std::uint8_t> u8();
    std::optional<std::uint32_t> u32();

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<Bytes> read_bytes(Cursor& cursor);
// A byte string whose bytes are UTF-8; none for a shortfall or a bad sequence.
std::optional<std::string> read_text(Cursor& cursor);

void put_u8(Bytes& out, std::uint8_t value);
void put_u32(Bytes& out, std::uint32_t value);
void put_raw(Bytes& out, std::span<const std::uint8_t> bytes);
// A u32 count, then the bytes.
void write_bytes(Bytes& out, std::span<const std::uint8_t> bytes);
void write_text(Bytes& out, std::string_view text);

}  // namespace zelk::net::dp_session::wire
