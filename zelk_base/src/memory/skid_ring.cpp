/*
 * Reads and writes the links and points of a ring held as packed bytes, each found by index from
 * the start of its section. Each setter uses the offsets of its getter, so a change of layout must
 * be made in both.
 */
#include "zelk/base/memory/skid_ring.hpp"

namespace zelk::skid_ring {
namespace {

// One bound serves both sections: link point_count - 1 is the last.
void check_index(std::uint32_t i) {
    if (i >= point_count) image_fault(point_count, i, 1);
}

}  // namespace

Link link_at(Payload ring, std::uint32_t i) {
    check_index(i);
    const std::size_t at = links + i * link_size;
    return {ring.load<std::int16_t>(at), ring.load<std::int16_t>(at + 2), ring.load<std::int16_t>(at + 4),
            ring.u16(at + 6)};
}

void set_link(PayloadMut ring, std::uint32_t i, const Link& link) {
    check_index(i);
    const std::size_t at = links + i * link_size;
    ring.store(at, link.next);
    ring.store(at + 2, link.previous);
    ring.store(at + 4, link.angle);
    ring.store(at + 6, link.car_bit);
}

Point point_at(Payload ring, std::uint32_t i) {
    check_index(i);
    const std::size_t at = points + i * point_size;
    Point p;
    for (std::size_t k = 0; k < 3; ++k) {
        // a takes bytes 0 to 11 and b bytes 12 to 23: b[2] lies at 20.
        p.a[k] = ring.i32(at + 4 * k);
        p.b[k] = ring.i32(at + 12 + 4 * k);
    }
    return p;
}

void set_point(PayloadMut ring, std::uint32_t i, const Point& point) {
    check_index(i);
    const std::size_t at = points + i * point_size;
    for (std::size_t k = 0; k < 3; ++k) {
        ring.set_i32(at + 4 * k, point.a[k]);
        ring.set_i32(at + 12 + 4 * k, point.b[k]);
    }
}

}  // namespace zelk::skid_ring
