// The open screen: one process-wide record behind its lock, and the opening of a screen mode.
// The first opening makes the window, its renderer, the frame texture and the frame's pixels
// (registered as locked pixels 1); later ones keep the window and renderer and re-make the
// frame in the new mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::shell {

inline constexpr std::uint8_t no_screen_yet = 2;
inline constexpr std::string_view app_identifier = "oskevar-rally";

struct ScreenRecord {
    gfx::SharedPixels pixels;
    SDL_Window* window = nullptr;
    sdl::RendererHandle renderer;
    std::optional<sdl::StreamingTexture> frame_texture;
    std::uint64_t frame_width = 0, frame_height = 0;
    std::uint64_t window_width = 0, window_height = 0;
    std::uint32_t bits = 0;
    // no_screen_yet, else the window-size source of the last opening: 0 the window has the
    // frame's size, 1 the size of the race's mode.
    std::uint8_t state = no_screen_yet;
};

struct ScreenSlot {
    PoisonLock lock;
    ScreenRecord record;
};
ScreenSlot& screen_slot();

// The game window: titled "Oskevar", resizable, at least 320 x 240; none when SDL makes none.
SDL_Window* create_window(std::uint32_t width, std::uint32_t height);

// Opens the mode key (a 16-bit pixel kind is opened as 32 bits; the key is kept as the owner's
// screen-mode code at once). Window-size source 1 gives the window the race key's size.
// Unless keep_textures, every texture is released first. The window record's description, the
// owner's layouts and the record change only when the opening succeeds.
Status open_screen(std::uint32_t key, std::uint8_t window_size_source, bool keep_textures,
                   gfx::GfxOwner& owner, WindowRecord& window);

}  // namespace zelk::shell
