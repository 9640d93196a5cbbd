// One slice of an MPEG-1 picture: its header, macroblock addresses and macroblocks, decoded
// into the decoder's current slot from its references.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/core/film/mpeg1_video.hpp"

namespace zelk::film {

// Decodes the slice whose data (the bytes after its start code, to the packet's end) begins in
// macroblock row `row` into slot `decoder.current`. Gives the number of bits the slice read.
Result<std::uint64_t> decode_mpeg1_slice(Mpeg1Decoder& decoder, std::span<const std::uint8_t> data,
                                         std::uint32_t row);

}  // namespace zelk::film
