// The unpacker of the game's packed data files ("SQSL"): a 16-byte header and a bit stream of
// codes, each giving one 32-bit word. Unpacked in place in the caller's buffer; every access is
// checked, so a damaged file is refused and never reads or writes outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::files::packed {

// The size of the loader's unpack buffer.
inline constexpr std::size_t unpack_buffer_size = 0xF00000;

// The buffer holds the packed file in its first `length` bytes. Gives the end offset of the
// unpacked words in the buffer, or a BadInput refusal. The buffer's size takes the place of
// unpack_buffer_size; it must be a multiple of 4 and at least 16 bytes.
Result<std::uint32_t> unpack_packed_file(std::span<std::uint8_t> buffer, std::uint32_t length);

}  // namespace zelk::files::packed
