// The network lobby: one call takes the player from a menu action, a followed invitation or the
// command line through choosing a connection, hosting or joining a session and the waiting room
// with its player table, chat and buttons, until the player leaves. It returns nothing when the
// lobby was left in order, else the error that stopped it (the network then stays open).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "menu/list_state/session_calls.hpp"
#include "menu/net_screens/net_screen.hpp"
#include "drive/network_race.hpp"
#include "net/lobby/chat_lines.hpp"

namespace zelk::menu::net_screens {

// How the lobby was entered: kinds 0, 1 and 4 follow an invitation (1 also names the session),
// 2 the menu, 3 the command line. A run that ends after its lobby (the command line's "--then
// quit") waits for no key: a notice that the lobby cannot open is shown a moment, not held.
struct LobbyEntry {
    std::uint8_t kind = 2;
    std::array<std::uint8_t, 16> session{};
    std::array<std::uint8_t, 16> connection{};
    bool then_quit = false;
    friend bool operator==(const LobbyEntry&, const LobbyEntry&) = default;
};
inline constexpr std::uint8_t lobby_role_host = 1, lobby_role_join = 2;
inline constexpr std::uint8_t entry_from_menu = 2, entry_from_command_line = 3;
// The class of an entry: 2 an invitation, 0 the menu, 1 the command line.
std::uint8_t entry_class(std::uint8_t kind);

inline constexpr std::uint32_t cycle_pause_ms = 400;
inline constexpr std::uint32_t list_refresh_ms = 1000;
inline constexpr std::uint32_t lobby_course_none = 41;
inline constexpr std::string_view zero_screen_height_text = "a screen height of 0 (2^32 rows)";
inline constexpr strings::TextId no_connection_message = 340, no_session_message = 341,
                                 password_refused_message = 8401;

// What the lobby asks of the rest of the game: the owners' side fills these.
struct LobbyCalls {
    // The front end's values copied into the race settings and the own record filled (course 41
    // when none is chosen); the player's name before it is cleaned.
    std::function<Status()> enter;
    std::function<std::string()> player_name;
    net::ChatRowMeasure measure;
    list_state::SessionCalls sessions;
    // The lobby's tune started (and waited for), and the menu tune on leaving.
    std::function<void()> lobby_tune;
    std::function<void()> menu_tune;
    // The pending invitation emptied (its kind back to 2).
    std::function<void()> drop_invitation;
    // An agreed race: the tune stopped, the race screen and the loading picture, the race's sound
    // tables and sets; the race set up from the players' records and loaded; the race run; the
    // way back to the lobby (the race tidied, the menu screen, picture, sounds and scene); whether
    // the last race left a replay to save. A lobby without them never races.
    std::function<Status()> prepare_race;
    std::function<Status()> set_up_race;
    std::function<Result<net::NetworkRaceResult>()> run_race;
    std::function<Status()> back_from_race;
    std::function<bool()> replay_available;
    // Whether the screen is open with a height of 0 (no race can be drawn on it).
    std::function<bool()> zero_screen_height;
    // The buttons' menu screens over the lobby: a menu loop run (the car choice 65, the course
    // choice 66, the in-game options 27, logged), answering whether the player left it with
    // Escape; the front end's car and second car value; the session's chosen course and its
    // course option; items 3 to 6 of the current menu blanked before the options; the last
    // race's replay kept (1: it was not saved). A lobby without them leaves those buttons be.
    std::function<Result<bool>(std::uint8_t loop)> run_menu_loop;
    std::function<std::array<std::uint8_t, 2>()> front_end_car;
    std::function<Result<std::array<std::uint8_t, 2>>()> chosen_course;
    std::function<Status()> blank_option_items;
    std::function<Result<std::uint8_t>()> save_last_replay;
};
inline constexpr std::uint8_t car_choice_loop = 65, course_choice_loop = 66;

// Return on the buttons that open menu screens: the car (1), the course (2), the settings (4)
// and save replay (5), each published or shown again after it; whether it did something (a
// button without its calls, or save replay without a replay, does nothing).
Result<bool> press_menu_button(NetScreen& screen, const LobbyCalls& calls, std::uint32_t button);

// The lobby over a port (the owners' entry is run_lobby in owned_lobby): whether it opened (a
// session was hosted or joined) before it was left.
Result<bool> lobby_screens(NetScreen& screen, std::uint8_t role, const LobbyEntry& entry, const LobbyCalls& calls);

}  // namespace zelk::menu::net_screens
