// A dialog port over an SDL window and its registered renderer, drawing through the SDL binding:
// rectangles in the logical screen's scale and texts in the debug font (8 units a character).
// It keeps its own quit flag and last key until the window's event pump and the typefaces can
// serve the dialog instead.
#pragma once

#include <functional>
#include <utility>

#include "error_dialog/dialog_port.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::error_dialog {

class SdlDialogPort : public DialogPort {
public:
    using Clock = std::function<std::uint64_t()>;
    // The clock gives monotonic milliseconds; by default the steady clock.
    SdlDialogPort(SDL_Window* window, sdl::RendererHandle renderer, Clock clock = {});

    void follow_window() override;
    bool quit_requested() override { return quit_; }
    std::uint8_t take_last_key() override;
    void clear_pointer() override { pointer_ = 0; }
    std::uint64_t now_ms() override { return clock_(); }
    int window_width() override;
    int window_height() override;
    bool lock_screen(int scale) override;
    void fill(int x, int y, int width, int height, Rgb colour) override;
    bool draw_text(int slot, std::string_view utf8, int x, int y) override;
    int text_width(int slot, std::string_view utf8) override;
    void unlock_screen() override {}
    bool show_frame() override;
    bool touch_mode() override { return touch_; }
    std::string added_text(std::uint16_t id) override;

    void set_touch_mode(bool touch) { touch_ = touch; }
    void set_quit(bool quit) { quit_ = quit; }

private:
    SDL_Window* window_;
    sdl::RendererHandle renderer_;
    Clock clock_;
    bool quit_ = false;
    bool touch_ = false;
    std::uint8_t last_key_ = 0;
    std::uint32_t pointer_ = 0;
};

// The game's key code of an SDL scancode the dialog answers (Escape 1, Enter 28, keypad Enter
// 96, Up 102, Down 107), 0 for any other.
std::uint8_t game_key_of(std::int32_t scancode);

}  // namespace zelk::error_dialog
