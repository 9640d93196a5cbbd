// The developer window's input: while it is shown over the game, every mouse, keyboard and text
// event is first handed to its UI context, which takes the event from the game when it wants
// the mouse or the keyboard. The context is made on the first event fed (and again after a
// renderer swap drops it). The UI context is reached through UiContext, so Dear ImGui stays
// behind one small interface that tests replace.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_ui.hpp"

namespace zelk::debug {

// The UI's keys, in the order of its own key table.
enum class UiKey : std::uint8_t {
    Backspace,
    Tab,
    Enter,
    Escape,
    Space,
    A,
    C,
    V,
    X,
    Y,
    Z,
    Delete,
    Insert,
    Home,
    PageUp,
    End,
    PageDown,
    RightArrow,
    LeftArrow,
    DownArrow,
    UpArrow,
    KeypadEnter,
    ModCtrl,
    ModShift,
    ModAlt,
};

inline constexpr std::uint32_t config_docking_enable = 0x80;
inline constexpr std::uint32_t backend_renderer_has_vertex_offset = 0x08;
inline constexpr std::uint32_t backend_renderer_has_textures = 0x10;

// The UI context's input side, in the shape of its io record.
class UiContext {
  public:
    virtual ~UiContext() = default;
    virtual void set_ini_filename(std::string path) = 0;
    // Writes the settings (the windows' places and sizes) to the ini file now.
    virtual void save_settings() {}
    virtual void add_config_flags(std::uint32_t flags) = 0;
    virtual void add_backend_flags(std::uint32_t flags) = 0;
    virtual void set_drag_click_to_input_text(bool on) = 0;
    virtual void add_mouse_position(float x, float y) = 0;
    virtual void add_mouse_button(int button, bool down) = 0;  // 0 left, 1 right, 2 middle
    virtual void add_mouse_wheel(float x, float y) = 0;
    virtual void add_key(UiKey key, bool down) = 0;
    virtual void add_character(std::uint32_t code_point) = 0;
    virtual bool wants_mouse() const = 0;
    virtual bool wants_keyboard() const = 0;
};

// Makes a context, or fails with why the context's renderer side could not be made.
using UiContextMaker = std::function<Result<std::unique_ptr<UiContext>>()>;
// Installs the maker (none: the Dear ImGui context of debug/imgui_context).
void set_ui_context_maker(UiContextMaker maker);

// An input event as the pump hands it over. Key codes are SDL's (the letter's code for a-z).
struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMotion,
        MouseButtonDown,
        MouseButtonUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        TextInput,
        Other
    };
    Kind kind = Kind::Other;
    float x = 0, y = 0;       // motion: position; wheel: amounts
    std::uint8_t button = 0;  // SDL's button number, 1 left, 2 middle, 3 right
    std::int32_t key = 0;
    bool repeat = false;
    bool ctrl = false, shift = false, alt = false;  // either key of the pair held
    std::string text;                               // UTF-8
};

inline constexpr std::int32_t key_f11 = 0x40000044;

// The developer window's state on the game thread: its UI context and the frame's own state,
// which live as long as the context.
struct DeveloperState {
    std::unique_ptr<UiContext> context;
    std::chrono::steady_clock::time_point made;
    // The window height the font scale was last set for (0: none yet) and the last frame's time.
    std::int32_t last_height = 0;
    std::chrono::steady_clock::time_point last_time;
    // The textures made for the UI, by the identity the UI's draw commands name them with.
    std::map<std::uint64_t, sdl::UiTexture> textures;
    std::uint64_t next_texture = 1;
    std::uint64_t frames = 0;
};

// The ini file's host path: "var" moved into the instance folder when there is one (every "\"
// turned into "/"), then "imgui.ini".
std::string imgui_ini_path();

// Whether the developer window is shown over the game.
bool developer_window_shown();
void set_developer_window_shown(bool shown);

// The pump's step for one event: a Ctrl+F11 key-down (not a repeat) toggles the shown flag and
// is consumed; while shown, the event is fed to the UI context. True: the game does not see it.
bool take_developer_input(const InputEvent& event);
// Feeds one event (the context made first when there is none); true when the UI captured it.
bool feed_event(const InputEvent& event);

// Whether the calling thread holds the state (for tests and the developer window's drawing).
bool has_developer_state();
// The calling thread's UI context, or none before the first fed event and after a drop.
UiContext* developer_context();
// Runs the step on the calling thread's state, made first when there is none; false (the step not
// run) when the context cannot be made.
bool with_developer_state(const std::function<void(DeveloperState&)>& step);
// Writes the developer window's settings to its ini file at the program's end: on the main thread,
// which owns the state, and not while a step holds it; elsewhere nothing.
void save_developer_settings();
// Drops the state after destroying each of its textures whose renderer is still live.
void drop_developer_state();

}  // namespace zelk::debug
