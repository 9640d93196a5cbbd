// One frame of a menu screen: the window's events, the picture buffer washed onto the screen,
// the screen's first list, its 3D list and the drawing they noted, the menu's items and its last
// list, in the order the frame's mode gives, and the frame shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/screen/screen_loop.hpp"

namespace zelk::menu {

// A list that answers the quiet end (the list's -2) ends the frame quietly: no error, no frame
// shown. No drawing step of the program gives it yet.
inline constexpr std::uint32_t quiet_end_code = 0xFFFFFFFE;
inline constexpr std::string_view quiet_end_text = "the frame ends here";
bool ends_frame_quietly(const Error& error);

// The steps a frame takes through the window, the renderer, the interpreter and the item drawing.
class MenuFramePort {
  public:
    virtual ~MenuFramePort() = default;
    // Takes the window events; true when the program is closing.
    virtual bool follow_window() = 0;
    virtual bool lock_screen() = 0;
    virtual void unlock_screen() = 0;
    virtual Status wash() = 0;
    virtual void set_3d_states() = 0;
    // The program of a slot: Screen the first list, Scene the 3D list, Overlay the last.
    virtual Status run_list(ProgramSlot slot) = 0;
    // Draws what the frame noted and clears the draw-states-dirty byte.
    virtual void draw_noted() = 0;
    virtual Status draw_menu_items() = 0;
    // Whether the joined game's one-shot notice is due: it clears the flag when it is.
    virtual bool take_notice() = 0;
    virtual Status print_notice() = 0;
    // False when the window was closed.
    virtual bool show_frame() = 0;
};

// The frame's mode from the loop's two mode bytes.
std::uint8_t frame_mode(const LoopDescriptor& descriptor, bool first);

// Mode 1 draws the 3D part under the items and the last list; any other mode the items first.
// The screen is unlocked on every way out. False shown: the window was closed.
struct FrameOutcome {
    bool shown = false;
    bool window_closed = false;
};
Result<FrameOutcome> draw_menu_frame(MenuFramePort& port, std::uint8_t mode);

// The program's frame over the owners (the screen loop's frame drawer).
Status draw_menu_screen(ScreenState& state, bool first);

}  // namespace zelk::menu
