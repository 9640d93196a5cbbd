// Window queries and settings of the game's screen window, the display's refresh rate, the
// window icon and the destruction of one frame texture.
#include <SDL.h>

#include <limits>
#include <string>

#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::sdl {

std::optional<std::array<std::int32_t, 2>> window_size(SDL_Window* window) {
    int w = 0, h = 0;
    // This call reports no failure, so the zeros set above are what turn an unanswered query into
    // no size.
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::array<std::int32_t, 2>{w, h};
}

bool window_fullscreen(SDL_Window* window) {
    // SDL's desktop fullscreen flag contains this bit too, so both kinds of fullscreen count.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool window_minimized(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void restore_window(SDL_Window* window) {
    SDL_RestoreWindow(window);
}

void set_window_size(SDL_Window* window, std::uint32_t width, std::uint32_t height) {
    SDL_SetWindowSize(window, static_cast<int>(width), static_cast<int>(height));
}

void show_window(SDL_Window* window) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

// SDL reads these hints as its video starts, so this must be called before then to have an effect.
void set_app_identifier(std::string_view identifier) {
    const std::string id(identifier);
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", id.c_str());
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str());
}

std::optional<double> refresh_rate_of(std::int64_t numerator, std::int64_t denominator, double rate) {
    // The fraction is preferred because it is exact: 60000 over 1001 gives about 59.94, where a
    // rounded rate would say 60. Zero in either part means it is not known.
    if (numerator > 0 && denominator > 0)
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    if (rate > 0) return rate;
    return std::nullopt;
}

std::optional<double> display_refresh(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) return std::nullopt;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return std::nullopt;
    // SDL2 reports only a whole-number rate, so no fraction is passed. Its 0 for an unspecified
    // rate comes out as no value.
    return refresh_rate_of(0, 0, mode.refresh_rate);
}

bool icon_pixels_fit(std::size_t bytes, std::uint32_t width, std::uint32_t height) {
    // Widened first so that width x 3 cannot wrap. A 32 x 32 icon has rows of 96 bytes and needs
    // 3072. With both factors held to the int range, the product below fits in 64 bits.
    const std::uint64_t row = std::uint64_t{width} * 3;
    constexpr std::uint64_t largest = 0x7FFFFFFF;
    if (row > largest || height > largest) return false;
    return row * height <= bytes;
}

bool set_window_icon_pixels(SDL_Window* window, std::span<const std::uint8_t> rgb, std::uint32_t width,
                            std::uint32_t height) {
    if (!icon_pixels_fit(rgb.size(), width, height)) return false;
    // The surface borrows the caller's pixels without copying or changing them, hence the
    // const_cast. They are needed only until the surface is freed below, as SDL keeps its own copy
    // of the icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgb.data()), static_cast<int>(width), static_cast<int>(height), 24,
        static_cast<int>(width * 3), SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void destroy_texture(const StreamingTexture& texture) {
    // A dead token means the texture went with its renderer, and destroying it again would be a
    // double free.
    if (texture.texture && renderer_live(texture.token)) SDL_DestroyTexture(texture.texture);
}

// Reads the name without opening the device. The fallback covers both a device that is not
// attached and one that SDL has no name for.
std::string joystick_name(std::int32_t instance_id, std::string_view fallback) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != instance_id) continue;
        if (const char* name = SDL_JoystickNameForIndex(i)) return lossy_utf8(name);
        break;
    }
    return std::string(fallback);
}

}  // namespace zelk::sdl
