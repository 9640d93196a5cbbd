// The two JSON texts the game sends Discord: the handshake that names the application and the
// SET_ACTIVITY request, both written without white space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "discord/writer_mailbox.hpp"

namespace zelk::discord {

// The text with JSON string escapes (tab, line feed, carriage return, quote, backslash, the other
// characters below U+0020 as \u00xx), without surrounding quotes; other bytes unchanged.
std::string json_escape(std::string_view text);
// {"v":1,"client_id":"<id>"}
std::string handshake_payload(std::string_view application_id);
// The SET_ACTIVITY request for the process; no activity gives "activity":null. The nonce is a string.
std::string activity_payload(std::uint64_t pid, const std::optional<Activity>& activity, std::uint64_t nonce);

}  // namespace zelk::discord
