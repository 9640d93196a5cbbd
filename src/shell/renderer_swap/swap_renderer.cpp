/*
 * Replaces the renderer in three stages: the screen record is moved out of its slot, the old
 * renderer's parts are taken down with dependents first, and a new session on the kept window
 * fills the record before it goes back. The screen lock is held from the record's check to its
 * return, so other holders of the lock meet either the old renderer or the finished new one.
 * swap_running_renderer only gathers the arguments from the record and then takes the same path.
 */
#include "shell/renderer_swap/swap_renderer.hpp"

#include <array>

#include "debug/imgui_sdl.hpp"
#include "fatal/refuse.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen/display_refresh.hpp"
#include "render/gles/hand_back.hpp"
#include "render/renderer_start.hpp"
#include "zelk/platform/ffi/sdl_renderer_end.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/frame_view.hpp"

namespace zelk::shell::screen {

namespace {
constexpr std::string_view swap_what = "shell::screen::swap_renderer";
}

Status swap_renderer(render::RendererKind kind, std::optional<ScreenFrame> frame, std::uint32_t target_width,
                     std::uint32_t target_height) {
    // A frame still with the OpenGL backend comes back into the screen before anything goes.
    if (frame && render::backend::frame_in_flight().load() && render::backend::is_gl()) {
        // This happens before the screen lock is taken, and the flag is cleared only once the
        // hand-back has returned. Without a frame argument the step is skipped, whatever the flag
        // says.
        render::gles::hand_back_frame({frame->handle, frame->width, frame->height});
        render::backend::frame_in_flight().store(false);
    }

    ScreenSlot& slot = screen_slot();
    PoisonGuard guard(slot.lock);
    if (slot.lock.poisoned()) return Error::recoverable(std::string(screen_lock_poisoned));
    if (slot.record.state == no_screen_yet) return Error::recoverable(std::string(no_screen));
    // From here to the end kept is the only holder of the window, pixels and sizes. A return added
    // in between would leave the slot reading "no screen" for good, which is why later failures do
    // not return an error.
    ScreenRecord kept = std::move(slot.record);
    slot.record = ScreenRecord{};  // reads "no screen" for the time of the swap

    // SDL frees a renderer's textures together with the renderer, so the texture has to go first,
    // while its handle is still valid.
    if (kept.frame_texture) sdl::destroy_texture(*kept.frame_texture);
    kept.frame_texture.reset();
    platform::drop_frame_view();
    debug::drop_developer_state();

    std::optional<std::array<std::int32_t, 2>> own_window_position;
    // The position must be read now, because the window may be gone once its backend has stopped.
    if (SDL_Window* own = render::backend::own_window()) own_window_position = sdl::window_position(own);

    render::Backend old_backend = render::backend::take();
    if (!std::holds_alternative<std::monostate>(old_backend)) {
        // The pointer is cleared before the stop, so own_window() no longer gives a window that is
        // being taken down.
        if (std::holds_alternative<render::GlBackendRun>(old_backend))
            render::backend::set_own_window(nullptr);
        render::backend::stop(std::move(old_backend));
    }

    sdl::destroy_renderer(kept.renderer);
    kept.renderer = {};
    // SDL2 makes no GPU device, so the record only empties here.
    (void)render::backend::take_gpu_device();
    render::reset_after_switch();
    // The session below is not given the kind, so the choice has to be stored before it starts.
    render::set_chosen_renderer(kind);
    render::gl_tried().store(false);

    const auto window_width = static_cast<std::uint32_t>(kept.window_width);
    const auto window_height = static_cast<std::uint32_t>(kept.window_height);
    const render::SessionResult started = render::session(kept.window, window_width, window_height);
    // The old renderer is already destroyed, so there is nothing to fall back to and the program
    // ends here.
    if (!started.has_renderer) fatal::refuse(swap_what, "SDL makes no renderer for the window");
    const sdl::RendererHandle renderer = started.renderer;
    // The texture has the frame's size, not the window's: a 640 x 480 frame in a 1280 x 960 window
    // gets a 640 x 480 texture.
    auto texture = sdl::create_streaming_texture(renderer.renderer, renderer.token,
                                                 static_cast<std::uint32_t>(kept.frame_width),
                                                 static_cast<std::uint32_t>(kept.frame_height));
    if (!texture) fatal::refuse(swap_what, "SDL makes no texture for the frame");
    sdl::clear_to_black(renderer.renderer, renderer.token);
    sdl::present(renderer.renderer, renderer.token);

    // The game's window moves only when the picture leaves a backend's own window for it, so that
    // it appears where the picture was.
    if (own_window_position && render::backend::own_window() == nullptr)
        sdl::set_window_position(kept.window, (*own_window_position)[0], (*own_window_position)[1]);
    // The presenting window is shown again: the OpenGL backend's own one, else the game's.
    render::set_window_icon(kept.window, window_width, window_height, true);
    // While a backend's own window presents, vsync is noted as off, even if the SDL renderer
    // reports it on.
    shell::note_display_refresh(
        sdl::display_refresh(kept.window),
        sdl::vsync_on(renderer.renderer, renderer.token) && render::backend::own_window() == nullptr);
    render::backend::resize_targets(target_width, target_height);

    kept.renderer = renderer;
    kept.frame_texture = texture;
    slot.record = std::move(kept);
    return ok();
}

Status swap_running_renderer(render::RendererKind kind) {
    std::optional<ScreenFrame> frame;
    std::uint32_t width = 0, height = 0;
    {
        // The inner block ends the guard before swap_renderer runs, since that takes the same lock
        // itself.
        ScreenSlot& slot = screen_slot();
        PoisonGuard guard(slot.lock);
        if (slot.lock.poisoned()) return Error::recoverable(std::string(screen_lock_poisoned));
        const ScreenRecord& record = slot.record;
        width = static_cast<std::uint32_t>(record.frame_width);
        height = static_cast<std::uint32_t>(record.frame_height);
        if (record.pixels) {
            // The shorter length bounds the view, so it cannot run past the memory: a length of
            // 100 over 80 bytes of memory gives 80.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.pixels->words.data());
            frame = ScreenFrame{{bytes, std::min(record.pixels->length, record.pixels->memory_length())}, width, height,
                                gfx::screen_pixels_handle};
        }
    }
    return swap_renderer(kind, frame, width, height);
}

}  // namespace zelk::shell::screen
