/*
 * Runs the timed and key waits through one loop, wait_pumping, so that the window keeps being
 * served while the caller is held up. A line of text goes through a length check, the printer,
 * which locks, washes and draws, and then show_frame. The message screen combines both: one
 * drawing, a fixed pause, then a redraw each turn until a key or the quit switch. Sleeping and
 * drawing go through two replaceable function objects, held once for the whole process.
 */
#include "shell/window/waits.hpp"

#include "input/store.hpp"

#include <algorithm>
#include <array>

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "shell/frame/frame.hpp"
#include "shell/input/pad_events.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_text.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/platform/pacing/pacing.hpp"

namespace zelk::shell {
namespace {

WaitSleep wait_sleep = [](std::uint64_t ms) {
    pacing::system_clock().sleep_ns(ms * 1'000'000);
    system::wait_slept(ms);
};

// Reads only the window record's byte, not the separate quit flag; handles without a window record
// never count as quitting.
bool quit_set(const LoopHandles& handles) {
    return handles.window && handles.window->closed != 0;
}

bool take_key(LoopHandles& handles) {
    return input::take_last_key(handles.store) != 0;
}

// Pumps until the time passes, the quit switch is set or stop() says so.
template <typename Stop>
void wait_pumping(LoopHandles& handles, std::uint64_t milliseconds, Stop stop) {
    const std::uint64_t start = pad_clock(handles);
    while (true) {
        follow_window(handles);
        // stop() is asked after the pump, so a key that arrived in this turn counts at once. Even
        // a wait of 0 ms pumps once and asks once.
        if (stop() || quit_set(handles)) return;
        const std::uint64_t now = pad_clock(handles);
        // A clock that stepped back counts as no time passed; the unsigned subtraction would
        // otherwise wrap to a huge value and end the wait.
        const std::uint64_t passed = now >= start ? now - start : 0;
        if (passed >= milliseconds) return;
        // With 247 of 250 ms passed this sleeps 3 ms. The check above keeps the subtraction from
        // wrapping.
        wait_sleep(std::min(milliseconds - passed, wait_slice_ms));
    }
}

// The frame washed to colour 0 (the renderer's wash stands in as the screen's bytes cleared).
void wash_screen() {
    ScreenSlot& slot = screen_slot();
    PoisonGuard hold(slot.lock);
    if (slot.record.pixels) std::fill(slot.record.pixels->words.begin(), slot.record.pixels->words.end(), 0u);
}

// Locks the screen, washes it and prints the line (a NUL added); nothing is drawn when the screen
// cannot be locked.
Status print_line_on_black(LoopHandles& handles, std::uint32_t slot, std::string_view text, std::int32_t x,
                           std::int32_t y) {
    if (!handles.gfx || !handles.window || !gfx::lock_screen(*handles.gfx, *handles.window)) return ok();
    wash_screen();
    // The zeroed array supplies the closing NUL. The copy has no bound of its own and relies on
    // show_text_line's check.
    std::array<std::uint8_t, text_line_room> line{};
    std::copy(text.begin(), text.end(), line.begin());
    ZELK_TRY(gfx::print_text(slot, std::span<const std::uint8_t>(line.data(), text.size() + 1), x, y,
                             *handles.gfx));
    return ok();
}

LinePrinter line_printer = print_line_on_black;

}  // namespace

std::string message_text(const LoopHandles& handles) {
    return language::added_text_of(handles.language, message_text_id);
}

void pause_pumping(LoopHandles& handles) {
    wait_pumping(handles, pause_ms, [] { return false; });
}

void wait_for_key_or_time(LoopHandles& handles, std::uint64_t milliseconds) {
    wait_pumping(handles, milliseconds, [&] { return take_key(handles); });
}

Status show_text_line(LoopHandles& handles, std::string_view text) {
    // The added 1 is the NUL, so 1,023 bytes of text is the longest that passes.
    ZELK_TRY(plain_buffer::check_range(text_line_room, 0, text.size() + 1, "a text line"));
    ZELK_TRY(line_printer(handles, text_line_typeface, text, 400, 300));
    show_frame(handles);
    return ok();
}

Status show_message_until_key(LoopHandles& handles) {
    const std::string text = message_text(handles);
    ZELK_TRY(show_text_line(handles, text));
    if (quit_set(handles)) return ok();
    pause_pumping(handles);
    // Drops a key pressed before or during the pause, so only a later press dismisses the message.
    take_key(handles);
    while (!quit_set(handles)) {
        follow_window(handles);
        if (take_key(handles) || quit_set(handles)) return ok();
        ZELK_TRY(show_text_line(handles, text));
    }
    return ok();
}

void set_wait_sleep(WaitSleep sleep) {
    wait_sleep = std::move(sleep);
}

void set_line_printer(LinePrinter printer) {
    line_printer = printer ? std::move(printer) : LinePrinter(print_line_on_black);
}

}  // namespace zelk::shell
