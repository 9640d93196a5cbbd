// A connection's address in the DirectPlay manner: a byte string of typed chunks, each a 16-byte
// data-type id, a u32 size and the data, led by the chunk of the whole address's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk::net {

struct AddressChunk {
    std::array<std::uint8_t, 16> data_type{};
    std::vector<std::uint8_t> data;
    friend bool operator==(const AddressChunk&, const AddressChunk&) = default;
};

}  // namespace zelk::net

namespace zelk::net::address {

using DataType = std::array<std::uint8_t, 16>;

// The published data types, in the usual GUID byte order (the first group and the two 16-bit
// groups little-endian, the last eight bytes as written).
// {1318F560-912C-11D0-9DAA-00A0C90A43CB}: a u32, the whole address's size.
inline constexpr DataType total_size_type{0x60, 0xF5, 0x18, 0x13, 0x2C, 0x91, 0xD0, 0x11,
                                          0x9D, 0xAA, 0x00, 0xA0, 0xC9, 0x0A, 0x43, 0xCB};
// {07D916C0-E0AF-11CF-9C4E-00A0C905425E}: the connection kind's 16-byte service-provider id.
inline constexpr DataType service_provider_type{0xC0, 0x16, 0xD9, 0x07, 0xAF, 0xE0, 0xCF, 0x11,
                                                0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E};
// {C4A54DA0-E0AF-11CF-9C4E-00A0C905425E}: the host name or address with its NUL.
inline constexpr DataType inet_type{0xA0, 0x4D, 0xA5, 0xC4, 0xAF, 0xE0, 0xCF, 0x11,
                                    0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E};
// {E4524541-8EA5-11D1-8A96-006097B01411}: a u16 port.
inline constexpr DataType inet_port_type{0x41, 0x45, 0x52, 0xE4, 0xA5, 0x8E, 0xD1, 0x11,
                                         0x8A, 0x96, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11};

// The size chunk (24 bytes) and each chunk in order.
std::vector<std::uint8_t> compose_address(std::span<const AddressChunk> chunks);
// Every complete chunk within the first `length` bytes, the size chunk included; a tail too short
// for a chunk's head, or whose data would run past the length, ends the parse.
std::vector<AddressChunk> parse_address(std::span<const std::uint8_t> bytes, std::size_t length);

}  // namespace zelk::net::address
