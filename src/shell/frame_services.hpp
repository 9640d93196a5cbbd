// STAND-IN until the renderer core, the hardware backends, the menu store and the developer
// window's drawing land: the least of each that the frame's presentation reads or publishes (the
// washed background with its suppression flag, the hardware render scale, the render_scale
// display option, the current menu loop and the developer window's frame). Replace each by its
// subsystem's own as it lands; the frame reaches them only through these names.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::render::wash {

// The picture the sides of a letterboxed frame show: 32-bit pixels, rows packed. A new picture
// is a new object, so its identity tells a change.
struct WashedPicture {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};
std::shared_ptr<const WashedPicture> washed_background();
void set_washed_background(std::shared_ptr<const WashedPicture> picture);
// Set while a loop draws its own background over the whole output.
std::atomic<bool>& background_suppressed();

}  // namespace zelk::render::wash

namespace zelk::render {

// The scale the hardware renderers draw at, in percent; 0 outside a letterboxed race frame.
std::atomic<std::uint32_t>& hardware_render_scale();

}  // namespace zelk::render

namespace zelk::shell {

// The display option render_scale, in percent.
std::atomic<std::uint32_t>& render_scale_option();
// The menu store's current loop id (1..99 a menu loop, anything else none).
std::atomic<std::uint32_t>& current_menu_loop();

// The developer window's drawing over the presented frame (none: nothing is drawn).
using DeveloperFrame = std::function<void(SDL_Renderer*, sdl::RendererToken)>;
void set_developer_frame(DeveloperFrame draw);
void run_developer_frame(SDL_Renderer* renderer, sdl::RendererToken token);

}  // namespace zelk::shell
