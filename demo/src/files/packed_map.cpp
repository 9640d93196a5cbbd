/*
 * Builds a packed tile map in memory: an 8-byte magic, version, tile count, one 16-bit word for
 * each map place, then the texels of the stored tiles. The setters return the builder so that
 * calls can be chained, and nothing is laid out until the bytes are asked for.
 */
#include "zelk/demo/files/packed_map.hpp"

namespace zelk::test {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

}  // namespace

PackedMapBuilder& PackedMapBuilder::add_tile(std::size_t tile, std::uint32_t colour) {
    std::array<std::uint32_t, 256> texels{};
    texels.fill(colour);
    return add_tile_texels(tile, texels);
}
PackedMapBuilder& PackedMapBuilder::add_tile_texels(std::size_t tile, const std::array<std::uint32_t, 256>& texels) {
    tiles_.push_back(texels);
    // Words count stored tiles from 1, so the first one added is 1. Adding to the same place again
    // points it at the newer tile; the older texels stay in the file and in the count. A place
    // outside the map throws.
    words_.at(tile) = static_cast<std::uint16_t>(tiles_.size());
    return *this;
}
PackedMapBuilder& PackedMapBuilder::magic(std::string text) {
    magic_ = std::move(text);
    return *this;
}
PackedMapBuilder& PackedMapBuilder::version(std::uint32_t value) {
    version_ = value;
    return *this;
}
PackedMapBuilder& PackedMapBuilder::count(std::uint32_t value) {
    count_ = value;
    return *this;
}
PackedMapBuilder& PackedMapBuilder::cut(std::size_t bytes) {
    cut_ = bytes;
    return *this;
}

std::vector<std::uint8_t> PackedMapBuilder::bytes() const {
    std::vector<std::uint8_t> out(magic_.begin(), magic_.end());
    // A short magic is padded with zeros and a long one cut to 8 bytes, so the version stays at
    // byte 8.
    out.resize(8, 0);
    put32(out, version_);
    put32(out, count_.value_or(static_cast<std::uint32_t>(tiles_.size())));
    for (std::uint16_t word : words_) {
        out.push_back(static_cast<std::uint8_t>(word));
        out.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    for (const auto& texels : tiles_)
        for (const std::uint32_t colour : texels)
            for (int b = 0; b < 3; ++b) out.push_back(static_cast<std::uint8_t>(colour >> (8 * b)));
    // A cut longer than the file leaves it empty.
    out.resize(out.size() - std::min(cut_, out.size()));
    return out;
}

}  // namespace zelk::test
