/*
 * Creates SDL renderers and draws through them, guarding each with a token that tells whether it
 * is still live. Tokens sit in a fixed table of atomic slots where 0 means free: create_renderer
 * enters one and unregister_renderer takes it out. Drawing calls panic on a dead token, while
 * texture updates and scale changes just do nothing. A streaming texture carries its renderer's
 * token, because SDL frees textures along with their renderer.
 */
#include <SDL.h>

#include <limits>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "ffi/sdl_checks.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/core/video/run_environment.hpp"

namespace zelk::sdl {
namespace {

// Counting starts at 1 because 0 marks a free slot and a failed registration.
std::atomic<RendererToken> next_token{1};
std::array<std::atomic<RendererToken>, live_renderer_slots> live{};

void check(RendererToken token) { check_live(token); }

SDL_FRect float_rect(const std::array<std::uint32_t, 4>& r) {
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3])};
}

}  // namespace

void check_live(RendererToken token) {
    if (!renderer_live(token)) panic(std::string(dead_renderer));
}

void set_draw_colour(SDL_Renderer* renderer, std::uint32_t colour) {
    // Red is the lowest byte, then green, then blue, so 0x0000FF is pure red. The top byte is
    // ignored and the colour is always opaque.
    SDL_SetRenderDrawColor(renderer, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255);
}

// Takes over the renderer on failure: when the table is full it is destroyed here and 0 is
// returned, so the caller must not touch it again.
RendererToken register_renderer(SDL_Renderer* renderer) {
    RendererToken token = next_token.fetch_add(1);
    for (auto& slot : live) {
        // A failed exchange overwrites this with the slot's token, so it has to be 0 again for
        // each slot. The exchange lets just one thread claim a free slot.
        RendererToken free = 0;
        if (slot.compare_exchange_strong(free, token)) return token;
    }
    SDL_DestroyRenderer(renderer);
    return 0;
}

bool renderer_live(RendererToken token) {
    // Without this, 0 would match any free slot and pass as live.
    if (token == 0) return false;
    for (const auto& slot : live) {
        if (slot.load() == token) return true;
    }
    return false;
}

bool unregister_renderer(RendererToken token) {
    if (token == 0) return false;
    for (auto& slot : live) {
        RendererToken held = token;
        // Only one caller can swap a given token out, so a true result is the sole right to
        // destroy that renderer.
        if (slot.compare_exchange_strong(held, 0)) return true;
    }
    return false;
}

std::optional<RendererHandle> create_renderer(SDL_Window* window, RendererFor audience) {
    // Without the hint SDL backs a software renderer's window surface with an OpenGL texture of
    // its own and draws every present through it.
    if (audience == RendererFor::Nobody) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Index -1 lets SDL choose the first driver that supports the flags.
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, audience == RendererFor::Nobody ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer) return std::nullopt;
    RendererToken token = register_renderer(renderer);
    // register_renderer has already destroyed the renderer by now, so there is nothing to release.
    if (token == 0) return std::nullopt;
    return RendererHandle{renderer, token};
}

bool offscreen_video() { return video::names_offscreen(SDL_GetCurrentVideoDriver()); }

void clear_to_black(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    check(token);
    SDL_RenderClear(renderer);
}

void clear_to_backdrop(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
    check(token);
    SDL_RenderClear(renderer);
}

void present(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    SDL_RenderPresent(renderer);
}

void set_render_scale(SDL_Renderer* renderer, RendererToken token, float scale) {
    check(token);
    SDL_RenderSetScale(renderer, scale, scale);
}

void fill_rect(SDL_Renderer* renderer, RendererToken token, std::uint32_t colour, float x, float y, float width,
               float height) {
    check(token);
    set_draw_colour(renderer, colour);
    check(token);
    SDL_FRect rect{x, y, width, height};
    SDL_RenderFillRectF(renderer, &rect);
}

void set_clip_rect(SDL_Renderer* renderer, RendererToken token, std::optional<std::array<std::int32_t, 4>> rect) {
    check(token);
    if (!rect) {
        // A null rectangle turns clipping off, whereas an empty one would be a clip area of its
        // own.
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    SDL_RenderSetClipRect(renderer, &r);
}

bool vsync_on(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    SDL_RendererInfo info{};
    // A failed query counts as vsync off.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::optional<std::array<std::int32_t, 2>> render_output_size(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    int width = 0, height = 0;
    // A zero or negative size is treated like a failure, so a returned size is always positive in
    // both directions.
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return std::nullopt;
    return std::array<std::int32_t, 2>{width, height};
}

std::string renderer_name(SDL_Renderer* renderer, RendererToken token) {
    check(token);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unnamed";
    return lossy_utf8(info.name);
}

std::optional<StreamingTexture> create_streaming_texture(SDL_Renderer* renderer, RendererToken token,
                                                         std::uint32_t width, std::uint32_t height) {
    check(token);
    // SDL takes sizes as signed ints, and a larger value would not survive the casts below.
    if (width > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        height > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    // SDL2's RGB888 is the 32-bit layout with an unused top byte (XRGB8888).
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                             static_cast<int>(width), static_cast<int>(height));
    if (!texture) return std::nullopt;
    return StreamingTexture{texture, token, width, height};
}

void draw_texture(SDL_Renderer* renderer, RendererToken token, const StreamingTexture& texture) {
    check(token);
    SDL_RenderCopyF(renderer, texture.texture, nullptr, nullptr);
}

void draw_texture_part(SDL_Renderer* renderer, RendererToken token, const StreamingTexture& texture,
                       std::optional<std::array<std::uint32_t, 4>> source, std::array<std::uint32_t, 4> target) {
    check(token);
    SDL_FRect to = float_rect(target);
    // With no source the whole texture is stretched over the target.
    if (!source) {
        SDL_RenderCopyF(renderer, texture.texture, nullptr, &to);
        return;
    }
    // SDL2 takes the source in whole pixels.
    SDL_Rect from{static_cast<int>((*source)[0]), static_cast<int>((*source)[1]), static_cast<int>((*source)[2]),
                  static_cast<int>((*source)[3])};
    SDL_RenderCopyF(renderer, texture.texture, &from, &to);
}

// Each row counts at full pitch, the last one too: width 100, height 50 and pitch 512 need a pitch
// of at least 400 and 512 x 50 = 25600 bytes.
bool texture_update_fits(std::uint64_t width, std::uint64_t height, std::size_t pixel_bytes, std::uint64_t pitch) {
    std::uint64_t row = 0, all = 0;
    // The builtin returns true when the product does not fit, so a huge size is refused instead of
    // wrapping round to a small one that passes.
    if (__builtin_mul_overflow(width, 4u, &row)) return false;
    if (pitch < row) return false;
    // update_texture passes the pitch to SDL as an int, so it must stay below 2^31.
    if (pitch >= (1ull << 31)) return false;
    if (__builtin_mul_overflow(pitch, height, &all)) return false;
    return all <= pixel_bytes;
}

bool update_texture(const StreamingTexture& texture, std::span<const std::uint8_t> pixels, std::uint64_t pitch) {
    // SDL is given a bare pointer and cannot know the span's length, so the size has to be proved
    // here before the upload.
    if (!texture_update_fits(texture.width, texture.height, pixels.size(), pitch)) return false;
    if (!renderer_live(texture.token)) return false;
    return SDL_UpdateTexture(texture.texture, nullptr, pixels.data(), static_cast<int>(pitch)) == 0;
}

void set_texture_sharp(SDL_Texture* texture, RendererToken token, bool sharp) {
    if (!renderer_live(token)) return;
    SDL_SetTextureScaleMode(texture, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace zelk::sdl
