// The game's own table of log texts (NUL-ended texts at fixed offsets of a 664-byte block), which
// the network code names by offset and writes to the game log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net {

// The offsets of the texts the network code writes.
namespace log_text {
inline constexpr std::size_t starting_link = 284;
inline constexpr std::size_t stopping_link = 303;
inline constexpr std::size_t lets_rally = 322;
inline constexpr std::size_t create_dplay = 338;
inline constexpr std::size_t destroy_dplay = 356;
inline constexpr std::size_t find_connections = 375;
inline constexpr std::size_t found = 397;
inline constexpr std::size_t init_connection_index = 408;
inline constexpr std::size_t init = 435;
inline constexpr std::size_t destroy_connection = 445;
inline constexpr std::size_t dpca = 469;
inline constexpr std::size_t find_sessions = 479;
inline constexpr std::size_t host = 498;
inline constexpr std::size_t open = 508;
inline constexpr std::size_t host_complete = 518;
inline constexpr std::size_t join_session = 537;
inline constexpr std::size_t join_complete = 555;
inline constexpr std::size_t disable_new_players = 574;
inline constexpr std::size_t create_player = 646;
}  // namespace log_text

// The table as the game holds it.
std::span<const std::uint8_t> log_text_table();

// The bytes from the offset up to the first NUL or the table's end (of the first `length` bytes);
// empty at or past the end.
Bytes log_text_at(std::span<const std::uint8_t> table, std::size_t length, std::size_t offset);

// The table's text at the offset, written as one game log line at level 2.
void write_log_text(std::size_t offset);
// The same text without its line end, then the value ending the line (at the level given).
void write_log_text_and(std::size_t offset, std::string_view value, std::uint8_t value_level = 2);
// The same text and a code as 8 upper-case hexadecimal digits.
void write_log_text_code(std::size_t offset, std::uint32_t code);

}  // namespace zelk::net
