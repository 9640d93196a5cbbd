// Starting the renderer for a window: the SDL GPU backend when a device can be made, the OpenGL
// backend on its own thread when it is asked for, else the software rasteriser, and the SDL
// renderer that presents the window; the kind asked for is kept once a swap chose it, and what
// depends on the running renderer is reset after a switch.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/renderer_choice.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::shell {

// The game window's title: the window the screen opens and the OpenGL backend's own window take it.
inline constexpr std::string_view window_title = "Oskevar";

}  // namespace zelk::shell

namespace zelk::render {

// The kind asked for: the one a swap chose, else the first source that names one (the --renderer
// switch, ZELK_RENDERER, the renderer option), else the GPU backend. Logs a source that names none.
RendererKind choose_renderer();
// The swap's choice, kept for the rest of the run (none: read the sources again).
void set_chosen_renderer(std::optional<RendererKind> kind);
// The --renderer switch as the command line kept it.
void set_renderer_switch(std::optional<std::string> value);

// The kind that runs: OpenGL with the OpenGL backend, the GPU backend while a hardware backend
// draws the 3D, else the software rasteriser.
RendererKind running_kind();

// Set once an OpenGL start was tried in this window's life (no second try); the swap clears it.
std::atomic<bool>& gl_tried();

struct SessionResult {
    bool has_renderer = false;
    sdl::RendererHandle renderer;
};
// Starts the chosen renderer for the window and makes the window's SDL renderer, logging
// "platform: the window's renderer is SDL's `{name}`, the 3D on ..." when there is one.
SessionResult session(SDL_Window* window, std::uint32_t width, std::uint32_t height);

// After a renderer switch: no hardware 3D, the pending 2D quads drawn into their pictures, the
// limits back to 1, no pending background, no pending texture changes and nothing counted as
// held by an OpenGL backend, so the next hardware frame uploads everything anew.
void reset_after_switch();

}  // namespace zelk::render

namespace zelk::render::backend {

// After a size change: the GPU backend's targets re-made for the size; when they cannot be, logs
// "render: the GPU backend cannot make its targets ({error}): the software rasteriser draws the
// 3D", the backend is gone and what depends on it reset. Other backends: nothing.
void resize_targets(std::uint32_t width, std::uint32_t height);

}  // namespace zelk::render::backend
