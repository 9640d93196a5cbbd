// The `players` table of the options document: `player_1` to `player_4`, each the game's
// 652-byte player record key by key, with the player's name, remembered controller device and
// control profiles beside it. The bytes the game does not use travel in six kept keys, read
// after the others from the keys set aside. Their readers and writers are in
// players_document.hpp.
#pragma once

#include <array>
#include <optional>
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

}  // namespace zelk::options::document
