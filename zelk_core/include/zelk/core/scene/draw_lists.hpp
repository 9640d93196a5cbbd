// The scene's draw lists: one memory of 0x40000 bytes cut into four lists, one for each view,
// with each list's count and each view's ready byte, and the word that says the 3D renderer is
// set up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk::scene {

inline constexpr std::size_t draw_list_views = 4;
inline constexpr std::uint32_t draw_lists_size = 0x40000;

struct DrawLists {
    std::vector<std::uint8_t> memory;  // empty until taken
    bool held = false;                 // a block of the memory is out
    std::array<std::uint32_t, draw_list_views> counts{};
    std::array<std::uint8_t, draw_list_views> ready{};
    std::uint32_t renderer_ready = 0;
};

}  // namespace zelk::scene
