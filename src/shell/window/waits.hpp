// The waiting operations built on the window event pump: a fixed pause, a wait for a key or a
// time, one line of text shown on a black screen, and a message shown until a key is pressed.
// Each turn of a wait pumps once, reads the game clock and sleeps for the smaller of the time
// left and 10 ms.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/window/loop_handles.hpp"
#include "zelk/base/error.hpp"

namespace zelk::shell {

inline constexpr std::uint64_t pause_ms = 250;
inline constexpr std::uint64_t wait_slice_ms = 10;
inline constexpr std::size_t text_line_room = 1024;
inline constexpr std::uint32_t text_line_typeface = 37;
inline constexpr std::uint32_t message_text_id = 8409;

// Waits 250 ms of game clock while pumping; returns early when the quit switch is set.
void pause_pumping(LoopHandles& handles);
// Used by: nothing ("the screen host's wait operation (used by screen drawing programs)"; no
// screen program step is named that waits through it).
// Returns once a key was pressed (the last-key byte, taken), the quit switch is set or the
// milliseconds of game clock have passed.
void wait_for_key_or_time(LoopHandles& handles, std::uint64_t milliseconds);
// Draws the text (Windows-1252) in the middle of a black screen and shows the frame; a text that
// does not fit a 1,024-byte line with its NUL is refused with "a text line".
Status show_text_line(LoopHandles& handles, std::string_view text);
// The text of id 8409 in the handles' language (an id it lacks: the English one); the built-in
// English text when the handles carry no language.
std::string message_text(const LoopHandles& handles);
// Used by: nothing (it "shows the text with `TextId` 8409"; no step is named that shows it).
// Shows the message text until a key is pressed or the quit switch is set.
Status show_message_until_key(LoopHandles& handles);

// The seams of the waits: the sleep on the monotonic clock (milliseconds) and the drawing of one
// text line with a typeface slot at (x, y) on a washed screen; tests put their own in, an empty
// one puts the screen's own back.
using WaitSleep = std::function<void(std::uint64_t)>;
void set_wait_sleep(WaitSleep sleep);
using LinePrinter =
    std::function<Status(LoopHandles&, std::uint32_t, std::string_view, std::int32_t, std::int32_t)>;
void set_line_printer(LinePrinter printer);

}  // namespace zelk::shell
