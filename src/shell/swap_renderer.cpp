/*
 * Swaps the renderer with screen_services as the source of the new renderer and of the presenting
 * window. The record leaves its slot, loses the old texture and renderer, gains new ones made for
 * the same window and frame size, and returns, all under one hold of the screen lock. Errors are
 * returned only before the record is moved; after that a failure ends the program.
 */
#include "shell/swap_renderer.hpp"

#include <array>

#include "debug/imgui_sdl.hpp"
#include "fatal/refuse.hpp"
#include "shell/screen.hpp"
#include "shell/screen_services.hpp"
#include "zelk/platform/ffi/sdl_renderer_end.hpp"

namespace zelk::shell::screen {

namespace {
constexpr std::string_view swap_what = "shell::screen::swap_renderer";
}

Status swap_renderer(render::RendererKind kind, std::optional<ScreenFrame> frame, std::uint32_t target_width,
                     std::uint32_t target_height) {
    // No backend here draws on a thread of its own, so no frame is in flight to hand over.
    (void)frame;
    ScreenSlot& slot = screen_slot();
    PoisonGuard guard(slot.lock);
    if (slot.lock.poisoned()) return Error::recoverable(std::string(screen_lock_poisoned));
    if (slot.record.state == no_screen_yet) return Error::recoverable(std::string(no_screen));
    // No return may come between this move and the one at the end, or the window and pixels would
    // be lost with the local record.
    ScreenRecord kept = std::move(slot.record);
    slot.record = ScreenRecord{};  // reads "no screen" for the time of the swap

    // The texture belongs to the renderer and SDL would free it along with it, so it is destroyed
    // first.
    if (kept.frame_texture) sdl::destroy_texture(*kept.frame_texture);
    kept.frame_texture.reset();
    debug::drop_developer_state();

    std::optional<std::array<std::int32_t, 2>> own_window_position;
    if (SDL_Window* own = screen_services::backend_window()) own_window_position = sdl::window_position(own);

    sdl::destroy_renderer(kept.renderer);
    kept.renderer = {};
    // start_renderer takes no kind, so the choice is recorded before the call.
    render::choose_renderer(kind);

    const auto window_width = static_cast<std::uint32_t>(kept.window_width);
    const auto window_height = static_cast<std::uint32_t>(kept.window_height);
    const auto started = screen_services::start_renderer(kept.window, window_width, window_height);
    if (!started) fatal::refuse(swap_what, "SDL makes no renderer for the window");
    const sdl::RendererHandle renderer = *started;
    auto texture = sdl::create_streaming_texture(renderer.renderer, renderer.token,
                                                 static_cast<std::uint32_t>(kept.frame_width),
                                                 static_cast<std::uint32_t>(kept.frame_height));
    if (!texture) fatal::refuse(swap_what, "SDL makes no texture for the frame");
    // One black frame is presented at once, so the window does not wait for the next drawn frame
    // to get defined contents.
    sdl::clear_to_black(renderer.renderer, renderer.token);
    sdl::present(renderer.renderer, renderer.token);

    if (own_window_position && screen_services::backend_window() == nullptr)
        sdl::set_window_position(kept.window, (*own_window_position)[0], (*own_window_position)[1]);
    SDL_Window* presenting = screen_services::backend_window();
    // The size passed on is the window's, while resize_targets below gets the caller's target
    // size; the two may differ.
    screen_services::show_window(presenting ? presenting : kept.window, window_width, window_height, true);
    screen_services::note_display_refresh(
        sdl::display_refresh(kept.window),
        sdl::vsync_on(renderer.renderer, renderer.token) && screen_services::backend_window() == nullptr);
    screen_services::resize_targets(target_width, target_height);

    kept.renderer = renderer;
    kept.frame_texture = texture;
    // The new handles are already in kept, so the slot goes from "no screen" to a complete record
    // in one step.
    slot.record = std::move(kept);
    return ok();
}

}  // namespace zelk::shell::screen
