// The lobby's network steps, one at a time, each written into the game log: the chosen
// connection set up from its address, a session hosted (or, for a joiner, opened) with this
// machine's player in it, and the race group every player races in. An ordinary failure is a
// no the lobby shows on screen; an error ends the lobby.
#pragma once

#include <cstdint>
#include <functional>

#include "net/dp_session/wire_records.hpp"
#include "net/lobby/screen_port.hpp"
#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

// The game's application id: every copy of the program hosts and searches for this one.
inline constexpr dp_session::Id16 application_id{0x5A, 0x45, 0x4C, 0x4B, 0x52, 0x41, 0x4C, 0x4C,
                                                 0x59, 0x9E, 0x11, 0xD0, 0x8C, 0x21, 0x00, 0x60};
// The group every player of a session races in (19 lower-case letters).
inline constexpr std::string_view race_group_name = "zelkrallyracegroupa";
inline constexpr std::uint32_t hosted_session_flags = 0x44;
inline constexpr std::uint32_t wait_notice_ms = 1000;

namespace wait_text {
inline constexpr strings::TextId connecting = 335, hosting = 337, joining = 339, leaving = 343;
}

// A session call's status word (0xFFFFFFFF success, else a session error's number) and detail.
struct CallOutcome {
    std::uint32_t status = 0xFFFFFFFFu;
    std::uint32_t detail = 0;
    bool ok() const { return status == 0xFFFFFFFFu; }
};
using OpenCallback = std::function<std::uint64_t(NetStore&)>;
using GroupCallback = std::function<Result<bool>(NetStore&)>;

// The notice drawn once, then held until a key, 1000 ms of game clock or the quit flag.
Status show_wait_notice(ScreenPort& port, strings::TextId id);

// The connection record's address made and set on the session layer; yes when it was set.
Result<bool> open_connection(ScreenPort& port, NetStore& store, std::uint32_t index);

// A search pass for sessions to join (the rows of the sessions found); yes when it ran.
Result<bool> find_sessions(ScreenPort& port, NetStore& store);

// A session hosted under the session name with the own player and the race group in it.
Result<bool> host_session(ScreenPort& port, NetStore& store);

// The open callback run, then the own player made, then the group callback; the completion
// text's offset in the game's log texts is logged on success.
Result<bool> open_session(ScreenPort& port, NetStore& store, const OpenCallback& open, const GroupCallback& group,
                          std::size_t completion_text);

// Set when the last open failed with the wrong password.
bool password_refused();

bool make_race_group(NetStore& store);
bool join_race_group(NetStore& store);
bool add_to_race_group(NetStore& store);

// The status word of setting the session's description (13 without a session).
std::uint32_t set_session_description(NetStore& store, const dp_session::SessionDesc& description);

// A session call's status and detail words from its 64-bit result.
CallOutcome call_outcome(std::uint64_t word);
// The DirectPlay code of an outcome: 0 for success, the detail for another code, else the code
// of the session error.
std::uint32_t outcome_code(const CallOutcome& outcome);

}  // namespace zelk::net
