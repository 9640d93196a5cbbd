// The lobby's messages when it cannot go on: a "net: " line for the program's log, one-frame
// message screens (a text id, or a text made on the spot), held until a key after 250 ms, and
// the message of a port already in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

inline constexpr strings::TextId port_in_use_text = 0x20D5, replay_not_saved_text = 0x20D9;
inline constexpr std::uint32_t message_hold_ms = 250;

void log_net_line(std::string_view text);

// One frame of the text of an id (nothing drawn once the quit flag is set).
Status show_message_frame(NetScreen& screen, strings::TextId id);

// The message held: drawn, 250 ms of game clock during which keys count for nothing, then drawn
// each turn until a key or the quit flag; or, for a run that waits for no key, only the 250 ms.
enum class MessageEnd : std::uint8_t { AtAKey, AfterItsStay };
Status hold_message(NetScreen& screen, strings::TextId id, MessageEnd end = MessageEnd::AtAKey);
Status hold_text_message(NetScreen& screen, std::string_view text, MessageEnd end = MessageEnd::AtAKey);

// The text with its first "{}" replaced by the port's digits (unchanged without one).
std::string port_message_text(std::string_view text, std::uint32_t port);
Status show_port_in_use(NetScreen& screen, std::uint32_t port, MessageEnd end = MessageEnd::AtAKey);

// The message that the last race's replay could not be saved (added text 0x20D9), held as the
// lobby's other messages are.
Status show_replay_not_saved(NetScreen& screen);

}  // namespace zelk::menu::net_screens
