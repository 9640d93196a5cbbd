/*
 * Draws a washed background and one line of text under the screen lock, then shows the frame. A
 * failure while drawing is returned and no frame is shown.
 */
#include "shell/frame/text_message.hpp"

#include <string>

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "shell/frame/frame.hpp"

namespace zelk::shell {
namespace {

constexpr std::uint32_t message_slot = 37;
constexpr std::int32_t message_x = 400, message_y = 300;

}  // namespace

Status show_text_message(LoopHandles& handles, PlainBuffer<1024>& text_buffer, std::string_view text) {
    gfx::GfxOwner& screen = *handles.gfx;
    if (!gfx::lock_screen(screen, *handles.window)) {
        // The locked mark is cleared on this path too, and the call still counts as a success.
        screen.surface.locked = 0;
        return ok();
    }
    // The lambda catches the early returns of ZELK_TRY, so the mark below is cleared whether
    // drawing succeeds or fails.
    const Status drawn = [&]() -> Status {
        ZELK_TRY(render::wash::wash_picture(screen, *handles.window));
        std::string line(text);
        // The terminating zero goes into both the buffer and the printed bytes.
        line.push_back('\0');
        ZELK_TRY(text_buffer.write_at(0, line, "a text line"));
        (void)ZELK_TRY(gfx::print_text(message_slot, gfx::text_bytes(line), message_x, message_y, screen));
        return ok();
    }();
    screen.surface.locked = 0;
    if (!drawn.ok()) return drawn;
    (void)show_frame(handles);
    return ok();
}

}  // namespace zelk::shell
