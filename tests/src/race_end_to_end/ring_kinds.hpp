// The particle ring's live entries, walked from its head as the ring steps walk it, and their kinds.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "effects/ring_entries.hpp"

namespace zelk::test {

inline std::vector<marks::RingEntry> live_ring_entries(marks::ParticleRing& ring) {
    std::vector<marks::RingEntry> entries;
    const auto vars = *ring.variables.read();
    std::uint32_t at = vars.head;
    for (std::int32_t k = 0; k < vars.live; ++k) {
        const auto e = effects::ring_entries::entry(ring, at);
        if (!e.ok()) break;
        entries.push_back(*e);
        at = (*e)[marks::ring_word::next];
    }
    return entries;
}

inline std::set<std::uint32_t> ring_kinds(marks::ParticleRing& ring) {
    std::set<std::uint32_t> kinds;
    for (const marks::RingEntry& e : live_ring_entries(ring)) kinds.insert(e[marks::ring_word::kind]);
    return kinds;
}

}  // namespace zelk::test
