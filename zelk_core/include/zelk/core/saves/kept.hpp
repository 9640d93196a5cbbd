// The old options file's block cut into its pieces: a 16-byte head (the caller's to check), the
// pieces back to back in the order of their sizes, then the end mark "####".
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::kept {

struct PiecePlace {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const PiecePlace&, const PiecePlace&) = default;
};

struct OptionsBlock {
    std::vector<PiecePlace> pieces;
    bool end_mark = false;  // the four bytes after the last piece are "####"
};

// "an options block too short for its pieces" when the block cannot hold the head, the pieces and
// the end mark.
Result<OptionsBlock> read_options_block(std::span<const std::uint8_t> block, std::span<const std::size_t> sizes);

}  // namespace zelk::kept
