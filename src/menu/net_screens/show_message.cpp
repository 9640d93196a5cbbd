/*
 * Puts a single message on the lobby's screen and keeps it there. Messages given by text id and
 * messages given as finished text share hold_frames, which takes the drawing as a callable, so the
 * rules for time and keys stand in one place. A set quit flag ends the loops with success, and the
 * errors that hold_frames gives back come from the drawing alone.
 */
#include "menu/net_screens/show_message.hpp"

#include <algorithm>
#include <functional>

#include "zelk/base/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::uint32_t message_slot = 37, message_sleep_most_ms = 10;
constexpr std::int32_t message_x = 400, message_y = 300;

// Keys pressed while the first frame stays count for nothing: the clock runs 250 ms, the waiting
// key is dropped, then each turn draws until a key comes (unless the message ends after its stay).
Status hold_frames(NetScreen& screen, MessageEnd end, const std::function<Status()>& frame) {
    net::ScreenPort& port = screen.port;
    ZELK_TRY(frame());
    const std::uint32_t start = port.game_clock();
    for (;;) {
        port.follow_window();
        if (port.quit()) break;
        // The unsigned subtraction stays right when the 32-bit clock wraps: a start of 0xFFFFFFF0
        // and a clock of 0x10 give 32 ms.
        const std::uint32_t elapsed = port.game_clock() - start;
        if (elapsed >= message_hold_ms) break;
        // Short sleeps keep the window and the quit flag looked after during the stay. At 245 ms
        // elapsed only the last 5 ms are slept.
        port.sleep_ms(std::min(message_hold_ms - elapsed, message_sleep_most_ms));
    }
    (void)port.take_key();
    if (end == MessageEnd::AfterItsStay) return ok();
    while (!port.quit()) {
        ZELK_TRY(frame());
        // Drawing the frame follows the window too, so the quit flag is asked again before a key
        // is taken.
        if (port.quit() || port.take_key() != 0) break;
    }
    return ok();
}

}  // namespace

void log_net_line(std::string_view text) { program_log::write_line("net: " + std::string(text)); }

Status show_message_frame(NetScreen& screen, strings::TextId id) {
    net::ScreenPort& port = screen.port;
    port.follow_window();
    if (port.quit()) return ok();
    // A screen that cannot be locked loses this frame but is no error, so a message that waits for
    // a key tries again on its next turn.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return ok();
    }
    // The result is kept instead of returned at once, so that the lock is cleared after a failed
    // drawing as well.
    const Status drawn = [&]() -> Status {
        ZELK_TRY(port.wash());
        return port.print_game_text(id, message_slot, message_x, message_y);
    }();
    port.clear_screen_lock();
    if (!drawn.ok()) return drawn;
    port.show_frame();
    return ok();
}

Status hold_message(NetScreen& screen, strings::TextId id, MessageEnd end) {
    return hold_frames(screen, end, [&] { return show_message_frame(screen, id); });
}

Status hold_text_message(NetScreen& screen, std::string_view text, MessageEnd end) {
    net::ScreenPort& port = screen.port;
    return hold_frames(screen, end, [&]() -> Status {
        port.follow_window();
        if (port.quit()) return ok();
        return port.show_text_message(text);
    });
}

std::string port_message_text(std::string_view text, std::uint32_t port) {
    const std::size_t at = text.find("{}");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at)) + std::to_string(port) + std::string(text.substr(at + 2));
}

Status show_port_in_use(NetScreen& screen, std::uint32_t port, MessageEnd end) {
    return hold_text_message(screen, port_message_text(screen.port.added_text(port_in_use_text), port), end);
}

Status show_replay_not_saved(NetScreen& screen) {
    return hold_text_message(screen, screen.port.added_text(replay_not_saved_text));
}

}  // namespace zelk::menu::net_screens
