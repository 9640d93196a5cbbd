// The kinds of the particle ring's live entries, walked from its head as the ring steps walk it.
#pragma once

#include <cstdint>
#include <set>

#include "effects/ring_entries.hpp"

namespace zelk::test {

inline std::set<std::uint32_t> ring_kinds(marks::ParticleRing& ring) {
    std::set<std::uint32_t> kinds;
    const auto vars = *ring.variables.read();
    std::uint32_t at = vars.head;
    for (std::int32_t k = 0; k < vars.live; ++k) {
        const auto e = effects::ring_entries::entry(ring, at);
        if (!e.ok()) break;
        kinds.insert((*e)[marks::ring_word::kind]);
        at = (*e)[marks::ring_word::next];
    }
    return kinds;
}

}  // namespace zelk::test
