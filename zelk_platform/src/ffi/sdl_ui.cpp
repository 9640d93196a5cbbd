/*
 * Uploads RGBA pixels into SDL textures and draws triangles with them. A texture carries the token
 * of the renderer it was made on; later updates and destruction ask whether that renderer still
 * lives before touching the pointer, since SDL frees a renderer's textures along with it. Pixel
 * sizes are checked before SDL reads a caller's buffer.
 */
#include "zelk/platform/ffi/sdl_ui.hpp"

#include <SDL.h>

#include "ffi/sdl_checks.hpp"

namespace zelk::sdl {

namespace {

bool pixels_fit(std::int32_t width, std::int32_t height, std::size_t bytes, std::int64_t pitch) {
    if (width < 0 || height < 0 || pitch < 0) return false;
    // The 64-bit product keeps a large width from overflowing. A 10 by 2 image needs a pitch of at
    // least 40, and at pitch 40 a buffer of 80 bytes.
    if (pitch < std::int64_t{width} * 4) return false;
    return static_cast<std::uint64_t>(pitch) * static_cast<std::uint64_t>(height) <= bytes;
}

}  // namespace

std::variant<UiTexture, std::string_view> make_ui_texture(SDL_Renderer* renderer, RendererToken token,
                                                         std::int32_t width, std::int32_t height,
                                                         std::span<const std::uint8_t> rgba, std::int64_t pitch) {
    check_live(token);
    // SDL2's ABGR8888 is the packed word whose bytes lie R, G, B, A in memory on this machine.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return no_ui_texture;
    // The texture exists by now, so a refusal has to destroy it.
    if (!pixels_fit(width, height, rgba.size(), pitch) || pitch > INT32_MAX) {
        SDL_DestroyTexture(texture);
        return ui_texture_too_few_pixels;
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), static_cast<int>(pitch));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return UiTexture{texture, token, width, height};
}

bool update_ui_texture(const UiTexture& texture, std::array<std::int32_t, 4> rect, std::span<const std::uint8_t> rgba,
                       std::int64_t pitch) {
    const auto [x, y, w, h] = rect;
    // Subtracting the size from the texture's keeps x + w from overflowing: with width 256 and w
    // 64, x may reach 192.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > texture.width - w || y > texture.height - h) return false;
    if (!pixels_fit(w, h, rgba.size(), pitch) || pitch > INT32_MAX) return false;
    if (!renderer_live(texture.token)) return false;
    const SDL_Rect area{x, y, w, h};
    return SDL_UpdateTexture(texture.texture, &area, rgba.data(), static_cast<int>(pitch)) == 0;
}

void destroy_ui_texture(const UiTexture& texture) {
    if (texture.texture && renderer_live(texture.token)) SDL_DestroyTexture(texture.texture);
}

bool draw_ui_triangles(SDL_Renderer* renderer, RendererToken token, std::array<std::int32_t, 4> clip,
                       const UiTriangles& t) {
    check_live(token);
    const SDL_Rect area{clip[0], clip[1], clip[2], clip[3]};
    // The clip stays set on the renderer after this call. The final 2 below is the byte size of an
    // index.
    SDL_RenderSetClipRect(renderer, &area);
    // SDL2 takes the colours as SDL_Color, the four bytes R, G, B, A.
    return SDL_RenderGeometryRaw(renderer, t.texture, t.positions, t.position_stride,
                                 reinterpret_cast<const SDL_Color*>(t.colours), t.colour_stride,
                                 t.texture_coordinates, t.texture_coordinate_stride, t.vertices, t.indices,
                                 t.index_count, 2) == 0;
}

}  // namespace zelk::sdl
