// The lobby's side of the chat: the lines the net receive worker queued taken in order, laid
// into the chat text and, on the host, passed on to every other player; a typed line sent (the
// host adds it and passes it on, another machine sends it to the host); the host's kick command;
// and the part of the chat text the panel shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "net/lobby/chat_lines.hpp"
#include "net/store.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu::net_screens {

inline constexpr std::string_view chat_author_left = "net: a chat line whose author has left is dropped";
inline constexpr std::string_view kick_word = "/kick ";
inline constexpr std::size_t relayed_text_limit = 247;
namespace kick_answer {
inline constexpr strings::TextId not_host = 8352, no_player = 8353, done = 8354, failed = 8355;
}

void drop_queued_chat(net::NetStore& store);
// Lines without a relay number first, in arrival order; then by relay number, ties kept.
void sort_chat_queue(std::vector<net::ChatLine>& lines);
Status take_chat_lines(net::NetStore& store, const net::ChatRowMeasure& measure);
Status relay_chat_line(net::NetStore& store, std::uint32_t author, std::span<const std::uint8_t> text);
// The chat text from after its second line feed: the newest six of its eight lines.
std::span<const std::uint8_t> drop_old_lines(std::span<const std::uint8_t, 768> text);

// Whether a typed line (up to its NUL) is the kick command: the kick word, A to Z folded.
bool is_kick_command(std::span<const std::uint8_t, 64> line);
// The answer text id of the kick of the named player.
Result<strings::TextId> kick_player(net::NetStore& store, std::string_view wanted);

// The typed line handled once its edit ended with Return; `answer_text` gives a kick answer's
// text in the current language.
Status send_typed_line(net::NetStore& store, const net::ChatRowMeasure& measure,
                       const std::function<std::string(strings::TextId)>& answer_text);

}  // namespace zelk::menu::net_screens
