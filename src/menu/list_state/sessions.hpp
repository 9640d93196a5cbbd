// The sessions found, as a list the player chooses from (searched again each second, the
// highlight kept on the same session), and the join of the chosen one with the password prompt
// of a locked session.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "menu/list_state/session_calls.hpp"
#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::list_state {

using net_screens::NetScreen;

// 0 the player chooses; 1 the highlighted session as soon as one is listed; 2 the session of the
// id as soon as it is listed (else the player chooses).
struct SessionRequest {
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 16> id{};
};

inline constexpr std::uint32_t sessions_refresh_ms = 1000;
inline constexpr strings::TextId lock_mark_text = 0x20D2, password_prompt_text = 0x20D3, password_wrong_text = 0x20D4;

// Set by the join step when the player leaves the password prompt; the lobby reads it.
std::atomic<bool>& back_to_list();

// A row's text: its name, after the lock mark for a locked session (the whole cut to 63 bytes).
Result<std::string> session_row_text(NetScreen& screen, std::uint32_t index, const std::string& lock_mark);

Result<std::optional<std::uint32_t>> choose_session(NetScreen& screen, const SessionRequest& request,
                                                    const SessionCalls& calls);

// Whether the session of the row was joined.
Result<bool> join_chosen_session(NetScreen& screen, std::uint32_t index, const SessionCalls& calls);

}  // namespace zelk::menu::list_state
