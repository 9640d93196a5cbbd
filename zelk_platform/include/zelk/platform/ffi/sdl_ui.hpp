// What the developer window's UI hands to the window's SDL renderer: its textures (32-bit RGBA
// bytes, blended and smoothed) and its triangles with their clip rectangles. The UI's own draw
// data stays on the caller's side; here are only the renderer calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {

inline constexpr std::string_view no_ui_texture = "SDL makes no texture";
inline constexpr std::string_view ui_texture_too_few_pixels = "SDL's texture is given too few pixels";

struct UiTexture {
    SDL_Texture* texture = nullptr;
    RendererToken token = 0;
    std::int32_t width = 0, height = 0;
};

// A static texture from RGBA bytes (byte order R, G, B, A; pitch bytes a row), blended with its
// alpha and scaled smoothly; or the failure's text. Too few pixels for the size destroy the
// texture again.
std::variant<UiTexture, std::string_view> make_ui_texture(SDL_Renderer* renderer, RendererToken token,
                                                         std::int32_t width, std::int32_t height,
                                                         std::span<const std::uint8_t> rgba, std::int64_t pitch);
// Replaces a rectangle (x, y, w, h) of the texture; false, and nothing changed, when the pixels
// are too few or the rectangle leaves the texture.
bool update_ui_texture(const UiTexture& texture, std::array<std::int32_t, 4> rect, std::span<const std::uint8_t> rgba,
                       std::int64_t pitch);
// Nothing happens when the texture's renderer is gone.
void destroy_ui_texture(const UiTexture& texture);

// One drawing command: positions as pairs of floats, colours as R, G, B, A bytes and texture
// coordinates as pairs of floats, each with its own stride, and 16-bit indices.
struct UiTriangles {
    SDL_Texture* texture = nullptr;  // none: untextured
    const float* positions = nullptr;
    std::int32_t position_stride = 8;
    const std::uint8_t* colours = nullptr;
    std::int32_t colour_stride = 4;
    const float* texture_coordinates = nullptr;
    std::int32_t texture_coordinate_stride = 8;
    std::int32_t vertices = 0;
    const std::uint16_t* indices = nullptr;
    std::int32_t index_count = 0;
};
// Draws the triangles clipped to the rectangle; false when SDL refuses them.
bool draw_ui_triangles(SDL_Renderer* renderer, RendererToken token, std::array<std::int32_t, 4> clip,
                       const UiTriangles& triangles);

}  // namespace zelk::sdl
