/*
 * Packs a polygon entry into one flat image, and copies entries field by field.
 */
#include "zelk/base/memory/polygon_entry.hpp"

#include <cstring>

namespace zelk::plain_buffer {

std::array<std::uint8_t, PolygonEntry::image_size> polygon_image(PolygonEntry& entry) {
    std::array<std::uint8_t, PolygonEntry::image_size> image{};
    std::memcpy(image.data(), entry.head.data(), 32);
    // The high half goes in the upper 16 bits: high 1 with low 2 gives 0x00010002.
    const std::uint32_t word8 = std::uint32_t{*entry.high.read()} << 16 | entry.low;
    std::memcpy(image.data() + 32, &word8, 4);
    std::memcpy(image.data() + 36, entry.tail.read()->data(), 32);
    return image;
}

void copy_polygon_entry(PolygonEntry& target, PolygonEntry& source) {
    // Both source borrows are taken before any field of the target changes.
    auto high = source.high.read();
    auto tail = source.tail.read();
    target.head = source.head;
    target.low = source.low;
    *target.high.write() = *high;
    *target.tail.write() = *tail;
}

}  // namespace zelk::plain_buffer
