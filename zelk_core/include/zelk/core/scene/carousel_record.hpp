// The carousel record the menus keep and the front end's carousel fills and draws: its entries,
// wanted textures, the kind placed last, placement, count, position and motion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::scene {

// The carousel as the menus keep it (one record, in the menu owner): its entries, the eight
// textures the menu wants, the kind placed last, its placement (the spacing between cars, the
// height, the depth and the depth a sliding car moves), the entries in use, the current position
// (1-based, 0 the last) and the motion towards the next (a 32-bit fraction of a step).
struct CarouselRecord {
    std::array<std::uint32_t, 256> entries{};  // object numbers
    std::array<std::int32_t, 8> items{};       // -1: none
    std::int32_t last_kind = 0;
    std::array<std::int32_t, 4> placement{};
    std::uint32_t count = 0;
    std::array<std::int32_t, 2> further{};
    std::uint8_t cleared_byte = 0;
    std::uint8_t kind = 0;  // 0 .. 21
    std::uint8_t list_kind = 0;
};

enum CarouselPlace : std::size_t { carousel_spacing = 0, carousel_height = 1, carousel_depth = 2, carousel_depth_step = 3 };
enum CarouselFurther : std::size_t { carousel_position = 0, carousel_motion = 1 };

}  // namespace zelk::scene
