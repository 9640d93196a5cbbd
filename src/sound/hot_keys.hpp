// The race's hot keys: F1 to F12 change, without a menu, the camera view of a player's car, the
// split-screen layout, the master and race music volumes and seven option bits of a car. One key
// a turn, in a fixed order; Shift, Alt or Ctrl held with it picks the player. What a key changed
// shows as a three-second message in the players' cars.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk {
struct Session;
}

namespace zelk::sound {

// A key: kind 0 F1, 1 F2, 2 F3, 3 F4, 4 one of F12, F8, F7, F10, F9, F6, F11 (its sub-key), 5 F5.
struct HotKey {
    std::uint32_t kind = 0, sub = 0;
    friend bool operator==(const HotKey&, const HotKey&) = default;
};
using KeyStruck = std::function<bool(std::uint32_t kind, std::uint32_t sub)>;

// The first key struck in the order F1, F2, F3, F4, F12, F8, F7, F10, F9, F6, F11, F5.
std::optional<HotKey> struck_hot_key(const KeyStruck& struck);
// The player a modifier picks: Shift 3, else Alt 2, else Ctrl 1, else 0.
std::uint32_t hot_key_modifier(std::span<const std::uint8_t> keys_down);
// A volume stepped by delta: 0 below 0, else down to a multiple of 4 and at most 64.
std::uint32_t stepped_volume(std::int32_t volume, std::int32_t delta);

// What the hot keys change of the sound: the master volume (in the shared record) and the race
// music volume with the call that sets the playing tune's volume and waits.
struct HotKeySound {
    audio::AudioShared& shared;
    std::int32_t& race_music_volume;
    std::function<Status(std::uint32_t volume)> set_tune_volume;
};

// What the hot keys read and change of the race.
struct HotKeyRace {
    Session& session;
    audio::AudioShared& shared;
    std::int32_t& race_music_volume;
    std::uint32_t& split_layout;  // the two-view layout word, 1 or 2
    std::uint32_t& split_choice;  // the layout choice of three or four players
    std::array<std::uint32_t, 2> car_handles{};  // F5 acts on the first one's car
    std::uint32_t players = 1;
    std::array<std::int32_t, 7> view_messages{};
    std::span<const std::uint8_t> keys_down{};
    KeyStruck struck{};
    std::function<Status()> shown_cars{};
    std::function<Status(std::uint32_t volume)> set_tune_volume{};  // sends and waits
    // The car 0..7 of player 0..3 that F1 and F6..F12 act on, or none (the key does nothing); its
    // error ends the turn with that error.
    std::function<Result<std::optional<std::uint32_t>>(std::uint32_t player)> chosen_car{};
    // Moves car 0..7 to its next camera view and gives the view it has then.
    std::function<std::uint32_t(std::uint32_t car)> cycle_camera_view{};
};

Status race_hot_keys(HotKeyRace& race);

}  // namespace zelk::sound
