// The game's 68-byte polygon entry of polygon clipping and object polygon drawing, held as a
// composite record: two borrow-flagged parts and the plain words around them. Its flat image is
// the eight plain words, one word whose high half is the first part and low half the plain
// 16-bit value, then the second part's eight words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/inline_section.hpp"

namespace zelk {

struct PolygonEntry {
    static constexpr std::size_t image_size = 68;

    InlineSection<std::uint16_t> high;                 // the high half of image word 8
    InlineSection<std::array<std::uint32_t, 8>> tail;  // image words 9 to 16
    std::array<std::uint32_t, 8> head{};               // image words 0 to 7
    std::uint16_t low = 0;                             // the low half of image word 8
};

}  // namespace zelk

namespace zelk::plain_buffer {

// The flat 68-byte image, read under shared borrows of both parts.
std::array<std::uint8_t, PolygonEntry::image_size> polygon_image(PolygonEntry& entry);

// Copies every field of the source into the target: the target's parts under their write
// borrows, the source's parts under shared borrows (a writer on either stops the thread).
void copy_polygon_entry(PolygonEntry& target, PolygonEntry& source);

}  // namespace zelk::plain_buffer
