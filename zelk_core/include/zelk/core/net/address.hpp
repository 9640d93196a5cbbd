// A chunk of a connection's address in the DirectPlay manner: a 16-byte data-type id and its
// data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::net {

struct AddressChunk {
    std::array<std::uint8_t, 16> data_type{};
    std::vector<std::uint8_t> data;
    friend bool operator==(const AddressChunk&, const AddressChunk&) = default;
};

}  // namespace zelk::net
