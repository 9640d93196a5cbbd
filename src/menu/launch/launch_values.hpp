// The value syntaxes of the lobby and replay launch switches: ports, the address to join, the
// replay to play and the player's name. Each gives the value or the message the user sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

inline constexpr std::size_t longest_host = 63;
inline constexpr std::uint32_t last_replay_slot = 99;
inline constexpr std::size_t longest_player_name = 30;

struct ReplaySlot {
    std::uint32_t slot = 0;
    friend bool operator==(const ReplaySlot&, const ReplaySlot&) = default;
};
struct ReplayFile {
    std::string path;
    friend bool operator==(const ReplayFile&, const ReplayFile&) = default;
};
// A saved replay's slot (0..99) or a replay file's path.
using ReplayChoice = std::variant<ReplaySlot, ReplayFile>;

struct JoinAddress {
    std::string host;                  // as trimmed
    std::optional<std::uint16_t> port;  // when the address named one
    friend bool operator==(const JoinAddress&, const JoinAddress&) = default;
};

// A result whose error is the message for the user.
template <typename T>
using Judged = Result<T>;

// 1..65535, read as the launch numbers are (decimal or 0x hexadecimal, an optional '+').
// Message: "--{name}: `{value}` is not a port (1 to 65535)".
Judged<std::uint16_t> parse_port(std::string_view name, std::string_view value);

// "host[:port]": a host name or dotted IPv4 number of at most 63 bytes and an optional port.
Judged<JoinAddress> parse_join_address(std::string_view value);

// All digits: a slot below 100; anything else a file.
Judged<ReplayChoice> parse_replay_choice(std::string_view value);

// The trimmed name when it is 1..30 bytes of printable ASCII (space included).
std::optional<std::string> check_player_name(std::string_view value);

// "--name: `{value}` is not a name (1 to 30 letters, digits, spaces or signs of ASCII)".
std::string player_name_message(std::string_view value);

}  // namespace zelk::menu::launch
