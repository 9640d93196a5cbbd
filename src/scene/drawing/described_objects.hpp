// The one entry through which every 3D object of a view is drawn: it checks the object, finds
// the car an object belongs to and its texture base, and draws a plain object through the seven
// stages or first places a described object (one the course places by a 60-byte description:
// an anchor point, an offset, turns, colours and light settings).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scene/drawing/object_draw.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t object_drawing_code = 0x80600A01;
inline constexpr std::string_view object_too_high = "object number too high";
inline constexpr std::string_view car_without_block = "a car without its block";
inline constexpr std::string_view described_without_description = "a described object without its description";
inline constexpr std::size_t description_size = 60;

// Where a described object's description is: none (255), the first 60 bytes of a kind record
// row (0), or a byte buffer (1).
struct DescriptionSource {
    std::uint8_t marker = 255;
    std::uint32_t row = 0;
    std::span<const std::uint8_t> bytes;
};

// The car of an object number 80..239 (20 numbers a car).
constexpr std::uint32_t car_of_object(std::uint32_t n) {
    return ((n * 205 - 16400) >> 12) & 0xF;
}

Status draw_object(ObjectDraw& draw, const DescriptionSource& source);
Status draw_plain_object(ObjectDraw& draw);
Status draw_described_object(ObjectDraw& draw, const DescriptionSource& source);

}  // namespace zelk::scene
