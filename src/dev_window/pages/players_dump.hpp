// The Players page's two dumps: the race dump, seven words of each of the eight cars' blocks, and
// the data dump, fifty-one words and the name of each of the four players; each a table drawn one
// row at a time, and both as lines for the log.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"

namespace zelk::dev_window::players {

struct DumpRow {
    std::string name;
    std::vector<std::string> values;
};
// The next row of a table, none after the last.
using DumpRows = std::function<std::optional<DumpRow>()>;

struct DataDumpField {
    std::string_view name;
    std::size_t at;  // byte in the player record
};
std::span<const DataDumpField> data_dump_fields();

// One row a race field, with cars 1..8, each value read under a borrow of its own.
DumpRows race_dump_rows(Session& session);
// The first row when its maker is given (made when it is asked for), then one row a player field
// with players 1..4.
DumpRows data_dump_rows(std::function<DumpRow()> first, Owners& owners);
// Player p's name (bytes 292 on, up to the first NUL or 32 bytes) in UTF-8, ill-formed bytes
// each a U+FFFD; a player past 3 is a fault.
std::string name_store_text(std::uint32_t p, Owners& owners);
// The "NameStore" row of the four players.
DumpRow name_store_row(Owners& owners);

// A table of n value columns under a header line (the word, then 1..n); no row is asked for when
// the table is not drawn.
void draw_dump_table(const char* id, int n, std::string_view header, const DumpRows& rows);

// The lines "Write both dumps to the log" writes: each player's data dump and name, the game mode
// word, each car's race dump.
std::vector<std::string> dump_log_lines(Owners& owners, Session& session);

void draw_players_page(Owners& owners, Session& session);

}  // namespace zelk::dev_window::players
