/*
 * Sets up SDL video, makes and closes windows, and switches them between windowed, exclusive
 * fullscreen and borderless. The wanted mode lives in one atomic byte that callers reach through
 * window_mode(); set_window_mode reads it, turns it into a FullscreenChoice, applies that through
 * SDL and logs the outcome. A separately kept screen window, guarded by its own mutex, takes the
 * place of the window passed in when one is set.
 */
#include <SDL.h>
#include <fmt/format.h>

#include <mutex>

#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::sdl {
namespace {
std::atomic<std::uint8_t> mode_byte{0};
std::mutex screen_lock;
SDL_Window* screen = nullptr;
}  // namespace

bool init_video() {
    // Has to be asked before the init below, which would make the answer nonzero. SDL2 may turn
    // text input on when video starts; a later call leaves it alone, so typing in progress is not
    // cut off.
    const bool first = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (first) SDL_StopTextInput();
    return true;
}

SDL_Window* create_window(std::string_view utf8_title, int width, int height, bool resizable, int min_width,
                          int min_height) {
    // SDL needs a terminated string, which a string_view does not promise.
    std::string title(utf8_title);
    Uint32 flags = resizable ? SDL_WINDOW_RESIZABLE : 0;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window && min_width > 0 && min_height > 0) SDL_SetWindowMinimumSize(window, min_width, min_height);
    return window;
}

std::string debug_form(const FullscreenChoice& choice) {
    switch (choice.kind) {
        case FullscreenChoice::Kind::Off: return "Off";
        case FullscreenChoice::Kind::Desktop: return "Desktop";
        case FullscreenChoice::Kind::Exclusive: return fmt::format("Exclusive({}, {})", choice.width, choice.height);
    }
    return "Off";
}

bool apply_fullscreen_choice(SDL_Window* window, const FullscreenChoice& choice) {
    switch (choice.kind) {
        case FullscreenChoice::Kind::Off: return SDL_SetWindowFullscreen(window, 0) == 0;
        case FullscreenChoice::Kind::Desktop:
            return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        case FullscreenChoice::Kind::Exclusive: {
            int display = SDL_GetWindowDisplayIndex(window);
            if (display < 0) return false;
            SDL_DisplayMode wanted{};
            wanted.w = static_cast<int>(choice.width);
            wanted.h = static_cast<int>(choice.height);
            SDL_DisplayMode closest{};
            // Picks a mode the display has, so the size can differ from the one asked for; no
            // match means failure. It is set on the window first because entering fullscreen uses
            // it.
            if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
            if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
            return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
        }
    }
    return false;
}

std::atomic<std::uint8_t>& window_mode() { return mode_byte; }

void set_screen_window(SDL_Window* window) {
    std::lock_guard guard(screen_lock);
    screen = window;
}

SDL_Window* screen_window() {
    std::lock_guard guard(screen_lock);
    return screen;
}

// Any value other than 0 and 1 counts as borderless, as in choice_of_mode.
std::string_view mode_name(std::uint8_t mode) {
    return mode == 0 ? "window" : mode == 1 ? "fullscreen" : "borderless";
}

FullscreenChoice choice_of_mode(std::uint8_t mode, std::uint32_t width, std::uint32_t height) {
    if (mode == 0) return {};
    if (mode == 1) return {FullscreenChoice::Kind::Exclusive, width, height};
    return {FullscreenChoice::Kind::Desktop, 0, 0};
}

bool set_window_mode(SDL_Window* window, std::uint32_t width, std::uint32_t height) {
    if (SDL_Window* current = screen_window()) window = current;
    std::uint8_t mode = mode_byte.load();
    FullscreenChoice choice = choice_of_mode(mode, width, height);
    bool done = apply_fullscreen_choice(window, choice);
    logfile::write_program_line(fmt::format("platform: the window mode {} ({}): {}", mode_name(mode),
                                            debug_form(choice), done ? "set" : "SDL refused it"));
    // A refused mode falls back to 0, so the shared byte does not go on naming a mode SDL
    // rejected. The return value still speaks of the mode asked for.
    if (!done && mode != 0) mode_byte.store(0);
    return mode != 0;
}

std::array<std::int32_t, 2> window_position(SDL_Window* window) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    return {x, y};
}

std::optional<std::array<std::int32_t, 2>> window_pixel_size(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::array<std::int32_t, 2>{w, h};
}

void close_window(SDL_Window* window, SDL_Renderer* renderer, RendererToken token) {
    // The renderer goes before its window, and only if unregister_renderer returns true.
    if (unregister_renderer(token)) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

}  // namespace zelk::sdl
