// The host's delivery of a player's data: to every other player (target 0), to the other members
// of a group, or to one player; what is for the host's own players goes into its receive queue,
// what is for another machine's goes to that machine, one frame per receiver. Data that is empty
// or longer than 256 bytes goes nowhere.
#pragma once

#include <cstdint>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net::dp_session {

class DpSession;

void route_data(DpSession& session, std::uint32_t sender, std::uint32_t target, Bytes bytes);

}  // namespace zelk::net::dp_session
