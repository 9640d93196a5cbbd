// The lobby's player table: one row a player (flag, name, latency, car, last result and the sum
// of results), ordered by the results of the races run so far, under the headings; the whole
// lobby frame with the chat panel and the buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/net_screens/net_screen.hpp"
#include "net/store.hpp"

namespace zelk::menu::net_screens {

inline constexpr std::string_view more_than_eight_players = "more than eight players";
inline constexpr std::string_view time_text_unended = "a time text past its block";
inline constexpr std::string_view name_unended = "a text without its end in its buffer";
inline constexpr strings::TextId last_result_heading = 351, result_sum_heading = 352, no_result_text = 353;
inline constexpr std::uint32_t flag_glyphs = 28, car_glyphs = 68;

struct LobbyRow {
    std::array<std::uint8_t, 32> name{};
    net::PlayerRecord record{};
    std::uint32_t id = 0;
    std::int32_t last_result() const;
    std::int32_t result_sum() const;
};

// The eight rows in slot order with the first `human players` sorted by their results.
Result<std::array<LobbyRow, 8>> lobby_rows(net::NetStore& store);
// Whether a row goes below the next one.
bool row_goes_after(const LobbyRow& a, const LobbyRow& b);

// The car's glyph: 24 and 25 change places.
std::uint32_t car_glyph(std::uint8_t car);
// The time of a column: the gap to the first row's ("+" for gaps under ten hours) when the rule
// applies and the values differ, else the value's own text, hours always shown.
std::string lobby_time_text(std::int32_t value, bool gap_rule, std::int32_t first);
// A latency of the table: at most 999, then " ms".
std::string latency_text(std::uint32_t milliseconds);
// The characters of a time text before its NUL, at most 11 (refused past that).
Result<std::string_view> time_text_shown(std::string_view text);
// A time text drawn as one piece from x, each character after the one before as the folder's
// typeface spaces them: its digits are narrower than fixed steps of 16 pixels, which would break
// one time into pairs of digits.
Status draw_time_text(NetScreen& screen, std::string_view text, std::int32_t x, std::int32_t y);
// The smoothed round trip the session keeps for the machine that owns the player.
std::optional<std::uint32_t> player_latency(net::NetStore& store, std::uint32_t id);

// The host's course by name over the table (nothing without a host or for a course no track
// entry has).
Status draw_course_heading(NetScreen& screen);

// The whole frame; more than eight human players is an error.
Status draw_lobby_frame(NetScreen& screen);

}  // namespace zelk::menu::net_screens
