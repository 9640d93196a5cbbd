// The net store's list of address chunks, collected while a connection's address is composed.
#pragma once

#include <span>
#include <vector>

#include "zelk/core/net/address.hpp"

namespace zelk::net {
struct NetStore;
}

namespace zelk::net::address {

// Appends a chunk with a copy of the data, under the list's lock.
void add_chunk(NetStore& store, const DataType& data_type, std::span<const std::uint8_t> data);
// A copy of the list, under its lock.
std::vector<AddressChunk> copy_chunks(NetStore& store);

}  // namespace zelk::net::address
