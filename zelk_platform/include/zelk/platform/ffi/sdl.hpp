// The program's layer over SDL: windows, renderers and textures under the game's own names and
// choices. A registry of live renderers keeps any call from reaching a renderer that was
// destroyed: every renderer operation is given the renderer and its token and checks the token
// first. Callers see SDL's types only as opaque pointers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zelk::sdl {

// A renderer's registration number; tokens start at 1 and are never reused; 0 is no renderer.
using RendererToken = std::uint64_t;
inline constexpr std::size_t live_renderer_slots = 8;
inline constexpr std::string_view dead_renderer = "a renderer used after it was destroyed (platform bug)";

// Registers a renderer in the first free of the eight slots. When all are taken the renderer is
// destroyed at once and 0 comes back.
RendererToken register_renderer(SDL_Renderer* renderer);
bool renderer_live(RendererToken token);
// Takes the token out of its slot; gives whether a slot held it.
bool unregister_renderer(RendererToken token);

// Starts SDL's video part; gives whether it runs. Text input starts off (SDL2 would start it
// with the video part): only the game's own switch turns it on.
bool init_video();
// A window of the size (SDL's default position), resizable when asked, with a minimum size
// when both sides are above 0; none when SDL makes none.
SDL_Window* create_window(std::string_view utf8_title, int width, int height, bool resizable, int min_width = 0,
                          int min_height = 0);
struct RendererHandle {
    SDL_Renderer* renderer = nullptr;
    RendererToken token = 0;
};
// Whom a window's renderer draws for: a person (SDL's default choice), or nobody (a window of the
// offscreen driver during a video's render: SDL's software renderer drawing into the window's own
// memory, with no OpenGL surface made behind it, since its frames are taken before the present).
enum class RendererFor : std::uint8_t { Screen, Nobody };
// A renderer for the window, registered; none when SDL makes none or every slot is taken.
std::optional<RendererHandle> create_renderer(SDL_Window* window, RendererFor audience = RendererFor::Screen);
// Whether SDL's running video driver is the offscreen one (whoever named it).
bool offscreen_video();

// Renderer operations; each panics with dead_renderer when the token is not live. Colours are
// 0x00BBGGRR, alpha 255.
void clear_to_black(SDL_Renderer* renderer, RendererToken token);
void clear_to_backdrop(SDL_Renderer* renderer, RendererToken token);
void present(SDL_Renderer* renderer, RendererToken token);
void set_render_scale(SDL_Renderer* renderer, RendererToken token, float scale);
void fill_rect(SDL_Renderer* renderer, RendererToken token, std::uint32_t colour, float x, float y, float width,
               float height);
// Draws the text (its NUL bytes dropped) in the 8 by 8 debug font at (x, y), in the renderer's
// current scale.
void draw_debug_text(SDL_Renderer* renderer, RendererToken token, std::uint32_t colour, std::string_view text,
                     float x, float y);
void set_clip_rect(SDL_Renderer* renderer, RendererToken token, std::optional<std::array<std::int32_t, 4>> rect);
bool vsync_on(SDL_Renderer* renderer, RendererToken token);
std::string renderer_name(SDL_Renderer* renderer, RendererToken token);
// The renderer's output size in pixels, when SDL gives one with both sides above 0.
std::optional<std::array<std::int32_t, 2>> render_output_size(SDL_Renderer* renderer, RendererToken token);

struct StreamingTexture {
    SDL_Texture* texture = nullptr;
    RendererToken token = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
// An XRGB8888 streaming texture; none when SDL makes none.
std::optional<StreamingTexture> create_streaming_texture(SDL_Renderer* renderer, RendererToken token,
                                                         std::uint32_t width, std::uint32_t height);
void draw_texture(SDL_Renderer* renderer, RendererToken token, const StreamingTexture& texture);
void draw_texture_part(SDL_Renderer* renderer, RendererToken token, const StreamingTexture& texture,
                       std::optional<std::array<std::uint32_t, 4>> source, std::array<std::uint32_t, 4> target);
// Texture operations do nothing when the texture's renderer is no longer live.
// The checks, in order: width * 4 fits, pitch >= width * 4, pitch < 2^31, pitch * height fits
// and is at most the pixel bytes; then the whole texture is updated. False when a check fails.
bool update_texture(const StreamingTexture& texture, std::span<const std::uint8_t> pixels, std::uint64_t pitch);
// The checks of update_texture alone (no SDL call).
bool texture_update_fits(std::uint64_t width, std::uint64_t height, std::size_t pixel_bytes, std::uint64_t pitch);
void set_texture_sharp(SDL_Texture* texture, RendererToken token, bool sharp);

// How a window is to be shown.
struct FullscreenChoice {
    enum class Kind : std::uint8_t { Off, Desktop, Exclusive } kind = Kind::Off;
    std::uint32_t width = 0, height = 0;
};
// "Off", "Desktop", "Exclusive(w, h)".
std::string debug_form(const FullscreenChoice& choice);
bool apply_fullscreen_choice(SDL_Window* window, const FullscreenChoice& choice);

// The window mode byte: 0 window, 1 fullscreen, 2 or more borderless.
std::atomic<std::uint8_t>& window_mode();
// The current screen window, set by the window code and the renderer start.
void set_screen_window(SDL_Window* window);
SDL_Window* screen_window();
// Applies the mode byte to the screen window (or the given one), logs
// "platform: the window mode {name} ({choice}): {set|SDL refused it}", falls back to a window
// when a fullscreen change was refused; gives whether the mode asked for is not "window".
bool set_window_mode(SDL_Window* window, std::uint32_t width, std::uint32_t height);
// The choice the mode byte asks for, and its name.
FullscreenChoice choice_of_mode(std::uint8_t mode, std::uint32_t width, std::uint32_t height);
std::string_view mode_name(std::uint8_t mode);

std::array<std::int32_t, 2> window_position(SDL_Window* window);
// The window's size in pixels, when SDL gives one with both sides above 0.
std::optional<std::array<std::int32_t, 2>> window_pixel_size(SDL_Window* window);
// The window's size in screen units, by the same rule.
std::optional<std::array<std::int32_t, 2>> window_size(SDL_Window* window);
bool window_fullscreen(SDL_Window* window);
bool window_minimized(SDL_Window* window);
void restore_window(SDL_Window* window);
void set_window_size(SDL_Window* window, std::uint32_t width, std::uint32_t height);
// Shows the window and raises it above the others.
void show_window(SDL_Window* window);
// Names the program to the desktop (its window class) before the first window opens.
void set_app_identifier(std::string_view identifier);

// The refresh rate of the display the window is on, in hertz; none when SDL has no mode or a
// rate of 0. SDL2 gives whole hertz only.
std::optional<double> display_refresh(SDL_Window* window);
// The rule over a mode's rate: numerator / denominator when both are above 0, else the plain
// rate when above 0, else none.
std::optional<double> refresh_rate_of(std::int64_t numerator, std::int64_t denominator, double rate);

// Sets the window's icon from 24-bit RGB bytes (rows of width x 3 bytes); false without calling
// SDL when width x 3 overflows, height or width x 3 passes 0x7FFFFFFF, or the rows need more
// bytes than given; else whether SDL took it.
bool set_window_icon_pixels(SDL_Window* window, std::span<const std::uint8_t> rgb, std::uint32_t width,
                            std::uint32_t height);
// The checks of set_window_icon_pixels alone (no SDL call).
bool icon_pixels_fit(std::size_t bytes, std::uint32_t width, std::uint32_t height);

// Destroys the texture when its renderer is live; otherwise does nothing.
void destroy_texture(const StreamingTexture& texture);

// The name of the joystick with that instance id (invalid UTF-8 replaced), or the fallback when
// SDL has none.
std::string joystick_name(std::int32_t instance_id, std::string_view fallback);

// Sets the calling thread's priority: 1 normal, 2 high. False when SDL refuses.
bool set_thread_priority(int priority);

// Unregisters and destroys the renderer (only when a slot held its token), then destroys the window.
void close_window(SDL_Window* window, SDL_Renderer* renderer, RendererToken token);

}  // namespace zelk::sdl
