// A packed stage map file ("SQSM") for the map step's tests: tiles placed on the 128 x 128 grid,
// each stored tile filled with one 24-bit colour, with the head's fields open to damage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

class PackedMapBuilder {
  public:
    // Stores a tile of one colour (0xRRGGBB) for grid place `tile` (row × 128 + column).
    PackedMapBuilder& add_tile(std::size_t tile, std::uint32_t colour);
    // Stores a tile of 16 rows of 16 texels (0xRRGGBB, row by row) for grid place `tile`.
    PackedMapBuilder& add_tile_texels(std::size_t tile, const std::array<std::uint32_t, 256>& texels);
    PackedMapBuilder& magic(std::string text);
    PackedMapBuilder& version(std::uint32_t value);
    // The head's tile count in place of the stored tiles' count.
    PackedMapBuilder& count(std::uint32_t value);
    // Drops that many bytes from the end of the pixels.
    PackedMapBuilder& cut(std::size_t bytes);

    std::vector<std::uint8_t> bytes() const;

  private:
    std::string magic_ = "SQSM";
    std::uint32_t version_ = 0x50000;
    std::optional<std::uint32_t> count_;
    std::size_t cut_ = 0;
    std::vector<std::uint16_t> words_ = std::vector<std::uint16_t>(128 * 128, 0);
    std::vector<std::array<std::uint32_t, 256>> tiles_;
};

}  // namespace zelk::test
