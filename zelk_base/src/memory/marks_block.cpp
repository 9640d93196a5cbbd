/*
 * Builds the starting kind rows and fills the particle ring from the surface list image, counting
 * its bytes into a memory list.
 */
#include "zelk/base/memory/marks_block.hpp"

#include <bit>
#include <cstring>

namespace zelk::marks {

KindRows initial_kind_rows() {
    KindRows rows;
    for (std::size_t r = 0; r < kind_count; ++r) {
        // Words hold the bit patterns of floats: row 2, word 0 is 18.0, and that row's level is
        // 1.0.
        for (std::size_t w = 0; w < kind_row_words; ++w)
            rows.rows[r * kind_row_words + w] = std::bit_cast<std::uint32_t>(static_cast<float>(16 * (w + 1) + r));
        rows.levels[r] = 0.5f * static_cast<float>(r);
    }
    return rows;
}

void build_marks_ring(ParticleRing& ring, memory::MemoryList& list) {
    auto variables = ring.variables.write();  // a borrow already open stops the thread here
    const memory::Block image = memory::surface_list_image();
    std::vector<RingEntry> entries(ring_length);
    // The raw copy below needs the image and the entries to be equally long.
    static_assert(memory::surface_list_size == ring_length * sizeof(RingEntry));
    std::memcpy(entries.data(), image.data(), image.size());
    {
        ParticleRing::Entries::Step step(ring.entries);
        step.value() = std::move(entries);
    }
    memory::count_into(list, memory::surface_list_size);
}

}  // namespace zelk::marks
