// A byte source over a loaded byte buffer (owned or borrowed), read by position. Its operations
// keep the game's slot order: byte at a position, a second operation that answers 0, copy a
// range, and the 32-bit value at a position. Nothing is ever read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zelk {

class ByteSource {
  public:
    explicit ByteSource(std::vector<std::uint8_t> owned) : owned_(std::move(owned)), bytes_(owned_) {}
    explicit ByteSource(std::span<const std::uint8_t> borrowed) : bytes_(borrowed) {}
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    std::size_t size() const { return bytes_.size(); }

    // The byte and true, or the caller's default and false past the end.
    std::pair<std::uint8_t, bool> byte_at(std::size_t position, std::uint8_t fallback) const;
    std::size_t second() const { return 0; }
    // Copies count bytes from the position; false, with the destination filled only up to the
    // end, when the range passes the end.
    bool copy(std::size_t position, std::size_t count, std::uint8_t* destination) const;
    // The little-endian value whose four bytes all lie inside.
    std::optional<std::uint32_t> u32_at(std::size_t position) const;

  private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
};

}  // namespace zelk
