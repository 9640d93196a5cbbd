/*
 * Appends chunks to the net store's list and hands out copies of it.
 */
#include "net/address.hpp"

#include "net/store.hpp"

namespace zelk::net::address {

void add_chunk(NetStore& store, const DataType& data_type, std::span<const std::uint8_t> data) {
    // Copied before locking, so the lock covers only the append.
    AddressChunk chunk{data_type, std::vector<std::uint8_t>(data.begin(), data.end())};
    store.address_chunks.lock()->push_back(std::move(chunk));
}

std::vector<AddressChunk> copy_chunks(NetStore& store) { return store.address_chunks.read(); }

}  // namespace zelk::net::address
