// STAND-IN until the draw calls' handles land: the description of the window's frame texture
// that the full-screen picture step compares its picture with. None until a renderer that keeps
// such a texture sets one. Replace by the real handle when it lands.
#pragma once

#include <cstdint>
#include <optional>

namespace zelk::draw_calls::handles {

struct WindowTexture {
    std::uint32_t bits = 0;  // bits a pixel of its format
    std::uint32_t width = 0, height = 0;
    std::uint32_t pixels_handle = 0;
    std::uint32_t stride = 0;
};

std::optional<WindowTexture> window_texture();
void set_window_texture(std::optional<WindowTexture> texture);

}  // namespace zelk::draw_calls::handles
