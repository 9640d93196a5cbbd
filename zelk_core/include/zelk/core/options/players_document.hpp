// The readers and writers of the options document's `players` table, over its TOML values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/core/options/players.hpp"
#include "zelk/core/options/raw_records_document.hpp"

namespace zelk::options::document {

Read<PlayersView> read_players(const Value& value);
Read<PlayerView> read_player(const Value& value);
// The kept keys among the keys a player reader set aside, into the record's bytes.
ReadStatus read_player_kept(const std::vector<std::pair<std::string_view, const Value*>>& set_aside,
                            std::span<std::uint8_t> record);

void write_players(Table& document, const PlayersView& players);
void write_player(Table& players, std::string_view key, const PlayerView& player);
void write_player_kept(Table& player, std::span<const std::uint8_t> record);

}  // namespace zelk::options::document
