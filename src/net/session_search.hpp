// The search for sessions to join: one pass asks the chosen connection kind for the sessions it
// knows (the hosts LAN discovery heard, or the Steam lobbies of the last lobby list), keeps those
// that take new players and writes each, in order, as a row of the sessions found that the
// sessions list shows and joins from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "net/dp_session/wire_records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

inline constexpr std::size_t sessions_most = 256;
inline constexpr std::uint32_t session_takes_none = 0x01, session_closed = 0x20, session_locked = 0x400;
inline constexpr const char* session_found_step = "net::session_found";

// Whether a session takes new players: neither 0x01 nor 0x20 set, and most − 1 (unsigned) at
// least the current count, so a most of 0 means no limit and a full session is dropped.
bool takes_new_players(const dp_session::SessionDesc& session);

// One search pass with the game's log texts: status 0xFFFFFFFF, or 13 with no session layer or
// no connection chosen. `steam_candidates` gives the sessions of the Steam kind.
using SteamCandidates = std::function<std::vector<dp_session::SessionDesc>(const dp_session::Id16& application)>;
std::array<std::uint32_t, 2> enumerate_sessions(NetStore& store, std::span<const std::uint8_t> log_texts);
std::array<std::uint32_t, 2> enumerate_sessions(NetStore& store, std::span<const std::uint8_t> log_texts,
                                                const SteamCandidates& steam_candidates);

// One session handed over (none: the end of the pass); true asks the pass to stop. A failure to
// write the row ends the program through the start-up step check.
bool session_found(NetStore& store, std::span<const std::uint8_t> log_texts,
                   const std::optional<dp_session::SessionDesc>& session);
// The same with the failure given back.
Result<bool> record_session_found(NetStore& store, std::span<const std::uint8_t> log_texts,
                                  const std::optional<dp_session::SessionDesc>& session);

}  // namespace zelk::net
