/*
 * Finds which of several lengths laid end to end holds a position, and reports a position past
 * them all.
 */
#include "zelk/base/memory/chain.hpp"

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::shared_memory {

Result<ChainSpot> locate_in_chain(std::span<const std::size_t> lengths, std::size_t position, std::string_view what) {
    std::size_t rest = position;
    std::size_t total = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // With lengths 3 and 5, position 4 leaves rest 1 and gives item 1, offset 1; an item of
        // length 0 is passed over.
        if (rest < lengths[i]) return ChainSpot{i, rest};
        rest -= lengths[i];
        total += lengths[i];
    }
    host_hooks::report(fmt::format("pointers: {}: dword {}, past the {} dwords listed", what, position, total));
    return Error::bad_input(std::string(past_the_fields));
}

}  // namespace zelk::shared_memory
