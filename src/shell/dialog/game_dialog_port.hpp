// The stop dialog's port over the game's own window and screen: window events through the pump,
// the last key from the input state, the quit switch of the window record and the system owner,
// drawing on the locked screen (fills in the screen's pixel form, texts through the typefaces),
// frames through the frame presentation, and the logical screen enlarged to the window with
// `gfx::draw_fitted_picture` when the dialog's scale is above 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "error_dialog/dialog_port.hpp"
#include "input/store.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

// The typeface slot of the dialog's title and keys line, and of its other texts (the screen
// drawing programs' current typeface is not kept yet, so the dialog draws those in the same slot).
inline constexpr std::uint32_t dialog_title_slot = 41;
inline constexpr std::uint32_t dialog_text_slot = 41;

// A colour in the screen's pixel form: 5:6:5 on a 16-bit screen, else by the screen's masks.
std::uint32_t screen_colour_of(error_dialog::Rgb colour, const ScreenDescription& screen);

class GameDialogPort : public error_dialog::DialogPort {
  public:
    // The handles must name the window record and the gfx owner; without an input state the port
    // keeps one of its own for the pump to fill. `touch` is the pointer switch's touch mode.
    GameDialogPort(LoopHandles handles, bool touch);

    void follow_window() override;
    bool quit_requested() override;
    std::uint8_t take_last_key() override;
    // The pump keeps no pointer word yet: nothing to clear.
    void clear_pointer() override {}
    std::uint64_t now_ms() override;
    int window_width() override;
    int window_height() override;
    bool lock_screen(int scale) override;
    void fill(int x, int y, int width, int height, error_dialog::Rgb colour) override;
    bool draw_text(int slot, std::string_view utf8, int x, int y) override;
    int text_width(int slot, std::string_view utf8) override;
    void unlock_screen() override;
    bool show_frame() override;
    bool touch_mode() override { return touch_; }
    std::string added_text(std::uint16_t id) override;

  private:
    ScreenDescription screen() const;

    LoopHandles handles_;
    input::InputStore own_store_;
    bool touch_ = false;
    int scale_ = 1;
    bool locked_here_ = false;
};

}  // namespace zelk::shell
