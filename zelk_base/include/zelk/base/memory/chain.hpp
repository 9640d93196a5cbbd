// Finding which of an ordered list of byte sources holds a position.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::shared_memory {

inline constexpr std::string_view past_the_fields = "a dword past the fields of its record";

struct ChainSpot {
    std::size_t source;    // index of the source in the list
    std::size_t position;  // position within that source
    friend bool operator==(const ChainSpot&, const ChainSpot&) = default;
};

// Walks the sources' lengths in order. Past the last, reports
// "pointers: {what}: dword {position}, past the {total} dwords listed".
Result<ChainSpot> locate_in_chain(std::span<const std::size_t> lengths, std::size_t position, std::string_view what);

}  // namespace zelk::shared_memory
