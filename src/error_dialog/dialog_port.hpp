// What the stop dialog needs of the window it draws in: the window's events and keys, the quit
// flag, the screen to draw on and the added texts. The run entry gives the game thread a port;
// other threads have none, which is how the fatal path and the notices tell they cannot show
// a dialog. Tests give a port of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::error_dialog {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

class DialogPort {
public:
    virtual ~DialogPort() = default;

    // Takes the window's pending events once (keys, pointer, close).
    virtual void follow_window() = 0;
    virtual bool quit_requested() = 0;
    // The last key pressed in the game's key codes (0 for none), cleared by taking it.
    virtual std::uint8_t take_last_key() = 0;
    virtual void clear_pointer() = 0;
    // Monotonic milliseconds, for the countdown.
    virtual std::uint64_t now_ms() = 0;

    // The window's size in pixels.
    virtual int window_width() = 0;
    virtual int window_height() = 0;
    // Locks the screen for drawing at the given scale (window pixels per logical pixel).
    virtual bool lock_screen(int scale) = 0;
    virtual void fill(int x, int y, int width, int height, Rgb colour) = 0;
    // Draws a text in the typeface of a slot (41 for the title and the keys line, -1 for the
    // screen's current one); gives whether it could be drawn.
    virtual bool draw_text(int slot, std::string_view utf8, int x, int y) = 0;
    virtual int text_width(int slot, std::string_view utf8) = 0;
    virtual void unlock_screen() = 0;
    // Puts the frame on screen; gives whether it was shown.
    virtual bool show_frame() = 0;

    // Whether the pointer is a touch screen (the --pointer switch, else the pointer option).
    virtual bool touch_mode() = 0;
    // The added text of an id in the current language, as UTF-8.
    virtual std::string added_text(std::uint16_t id) = 0;
};

// The port of this thread, or none.
DialogPort* thread_port();
void set_thread_port(DialogPort* port);

// Set while a stop dialog is up, so that a second one never starts inside it. raise_dialog gives
// whether this caller set it (false: one is up already).
bool raise_dialog();
void lower_dialog();

// True when ZELK_NO_ERROR_DIALOG is present in the environment, whatever its value.
bool dialogs_switched_off();

}  // namespace zelk::error_dialog
