// The `players` table of the options document: `player_1` to `player_4`, each the game's
// 652-byte player record key by key, with the player's name, remembered controller device and
// control profiles beside it. The bytes the game does not use travel in six kept keys, read
// after the others from the keys set aside.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/core/options/profiles.hpp"
#include "zelk/core/options/raw_records.hpp"

namespace zelk::options::document {

inline constexpr std::size_t player_record_bytes = 652;

// The record's keys (names[0] is the player's `name`, kept outside the record, names[1] the
// record's `name_copy`) and the six kept keys.
extern const RawLayout player_layout;
extern const RawLayout player_kept_layout;

struct PlayerView {
    RawView<player_record_bytes> record;
    std::optional<DeviceId> controller_device;
    std::vector<Profile> profiles;
    friend bool operator==(const PlayerView&, const PlayerView&) = default;
};

struct PlayersView {
    std::array<PlayerView, 4> players;
    friend bool operator==(const PlayersView&, const PlayersView&) = default;
};

Read<PlayersView> read_players(const Value& value);
Read<PlayerView> read_player(const Value& value);
// The kept keys among the keys a player reader set aside, into the record's bytes.
ReadStatus read_player_kept(const std::vector<std::pair<std::string_view, const Value*>>& set_aside,
                            std::span<std::uint8_t> record);

void write_players(Table& document, const PlayersView& players);
void write_player(Table& players, std::string_view key, const PlayerView& player);
void write_player_kept(Table& player, std::span<const std::uint8_t> record);

}  // namespace zelk::options::document
