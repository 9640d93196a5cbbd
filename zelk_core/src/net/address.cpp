/*
 * Packs typed chunks into one length-prefixed block and splits such bytes up again. A chunk is 16
 * type bytes, a little-endian 32-bit data size, then the data. The block opens with a chunk of the
 * same shape holding the total, so parse_address run over a whole block returns that one first.
 */
#include "zelk/core/net/address.hpp"

#include <algorithm>

namespace zelk::net::address {
namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

constexpr std::size_t chunk_head = 20;

}  // namespace

std::vector<std::uint8_t> compose_address(std::span<const AddressChunk> chunks) {
    // The opening chunk takes 16 + 4 + 4 bytes, and the total counts it: one chunk with 6 data
    // bytes gives 24 + 20 + 6 = 50.
    std::size_t total = 24;
    for (const AddressChunk& chunk : chunks) total += chunk_head + chunk.data.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.insert(out.end(), total_size_type.begin(), total_size_type.end());
    put_u32(out, 4);
    put_u32(out, static_cast<std::uint32_t>(total));
    for (const AddressChunk& chunk : chunks) {
        out.insert(out.end(), chunk.data_type.begin(), chunk.data_type.end());
        put_u32(out, static_cast<std::uint32_t>(chunk.data.size()));
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    return out;
}

std::vector<AddressChunk> parse_address(std::span<const std::uint8_t> bytes, std::size_t length) {
    const auto within = bytes.first(std::min(length, bytes.size()));
    std::vector<AddressChunk> chunks;
    std::size_t at = 0;
    // at never passes the end, so this subtraction cannot wrap.
    while (within.size() - at >= chunk_head) {
        const std::size_t size = u32_at(within, at + 16);
        // A chunk that claims more data than is left ends the parse; those before it are still
        // returned.
        if (size > within.size() - at - chunk_head) break;
        AddressChunk chunk;
        std::copy_n(within.begin() + static_cast<std::ptrdiff_t>(at), 16, chunk.data_type.begin());
        const auto data = within.subspan(at + chunk_head, size);
        chunk.data.assign(data.begin(), data.end());
        chunks.push_back(std::move(chunk));
        at += chunk_head + size;
    }
    return chunks;
}

}  // namespace zelk::net::address
