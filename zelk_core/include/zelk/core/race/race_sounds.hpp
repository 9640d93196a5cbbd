// The race's sound objects on the game thread: eight objects (one a sounding car), the listeners
// (one a screen view), the per-kind sound tables prepared once a run, and the race sound clock.
// The audio thread is reached only through the calls the caller hands in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::race {

struct SoundObject {
    std::int32_t car_slot = 0;  // -(k + 1) for object k while it sounds for none
    std::uint32_t car = 0;      // its car kind, or its car from a car list
    std::uint32_t player = 0;
    std::uint8_t sound_on = 0;
    std::uint8_t state = 0;
    std::uint32_t state_word = 0;
    std::uint64_t playing = 0;
};

inline constexpr std::size_t sound_kind_count = 34;
inline constexpr std::size_t sound_record_words = 34;

struct SoundMarker {
    std::uint32_t code = 0;
    std::uint32_t state = 0;
};

struct RaceSounds {
    std::array<InlineSection<SoundObject>, 8> objects;
    std::uint32_t listeners = 1;
    std::array<std::uint32_t, 2> listener_objects{0, 1};
    std::uint32_t sounding = 0;
    // The per-kind tables: each kind's sound record, and the records' words (integers or floats).
    std::array<std::uint32_t, sound_kind_count> kind_record{};
    std::array<std::array<std::uint32_t, sound_record_words>, sound_kind_count> records{};
    bool built = false;
    std::uint32_t clock_start = 0;
    float clock_rate = 50.0f;
    std::uint32_t clock_counter = 0;
    std::uint8_t live = 0;
    std::uint8_t arcade = 0;
    std::array<std::uint16_t, 10> entries{};
    std::array<SoundMarker, 72> markers{};
};

// What the set-up reads of the race and the front end.
struct SoundSetUp {
    bool watch = false;
    std::optional<std::span<const std::uint32_t>> car_list;
    std::uint32_t game_mode = 0;
    std::uint32_t players = 1;
    std::array<std::uint32_t, 4> car_kinds{};     // the front end's
    std::array<std::uint32_t, 4> player_words{};  // the player car records' word 65
    struct Chosen {
        std::uint32_t car = 0, first = 0, second = 0;
    };
    std::optional<Chosen> chosen;
};

// The race sound code's count of sounding cars, and the shell's angle word.
struct SoundShared {
    std::uint32_t sounding = 0;
    float angle = 0.0f;
};

// Sends the sync record and waits for the audio thread; sends one command.
struct AudioCalls {
    std::function<void()> sync_and_wait;
    std::function<void(std::uint32_t tag, std::uint32_t flag)> command;
    std::function<std::uint32_t()> now_ms;
    std::function<void(std::uint32_t)> set_sounds_released;
};

Status sound_tables(RaceSounds& sounds, const SoundSetUp& set_up, SoundShared& shared, const AudioCalls& audio);
Status start_sounds(RaceSounds& sounds, std::uint32_t car_count, bool no_screen, const AudioCalls& audio);
Status stop_sounds(RaceSounds& sounds, const AudioCalls& audio);

// 0.0 plus 64 additions of 0.09817477 in single precision.
float turn_angle();

}  // namespace zelk::race
