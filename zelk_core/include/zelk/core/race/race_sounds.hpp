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
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::race {

// A car's sound object (the sound side's record): car_voice -(k + 1) for object k while it sounds
// for none; speech_voice (in the cue queue) the player car record's word.
using SoundObject = sound::RaceSoundObject;

inline constexpr std::size_t sound_kind_count = 34;  // sound set records
inline constexpr std::size_t car_kind_count = 36;
inline constexpr std::size_t sound_record_words = 34;


// The race rules' cue bytes: set to 1 when a watched car takes a split, counts a second of its
// arcade time down, or runs out of time. They stay set; no sound reads them yet.
struct RaceCues {
    std::uint8_t split = 0;
    std::uint8_t count_down = 0;
    std::uint8_t time_up = 0;
};

struct RaceSounds {
    std::array<InlineSection<SoundObject>, 8> objects;
    std::uint32_t player_count = 1;
    std::array<std::uint32_t, 2> player_objects{0, 1};
    std::uint32_t sound_object_count = 0;
    // The per-kind tables: each kind's sound set record, and the records' words (integers or
    // floats; after the preparing, three engine layers and the engine flags and revs words).
    std::array<std::uint32_t, car_kind_count> kind_to_set{};
    std::array<std::array<std::uint32_t, sound_record_words>, sound_kind_count> car_sound_sets{};
    sound::EngineLayer shared_engine_layer{};  // the shared voices' engine layer
    bool built = false;
    sound::RaceClock race_clock;
    std::uint8_t car_sounds_running = 0;
    std::array<std::uint16_t, 10> entries{};
    std::array<sound::SpotVoice, sound::spot_voice_count> spot_voices{};

    // The sound step's own state.
    std::uint8_t owner_built = 1;
    // The arcade byte: set by the sound tables for an arcade race (its four cars are heard by
    // their driver kinds, the car voices marked from them every step).
    std::uint8_t mark_by_drivers = 0;
    sound::NearSlot near_a, near_b;
    // 2..4: the players whose cue queues and speech are heard (the sound tables' shared count of
    // sounding cars).
    std::uint32_t player_sound_slots = 2;
    std::uint32_t sound_stamp = 0;         // the game clock at the end of the last frame's call
    std::uint32_t last_car_sounds = 0;     // the stamp at which the sound step last ran
    std::uint32_t sound_clock_copy = 0;
    sound::PlacedSound placed;  // the one placed record every car sound goes out through
    float balance_across = 0.0f, balance_along = 0.0f, surface_level = 0.0f;
    sound::StageSounds stage;
    // Set by the event flow: every car of the race shares the one sound set; set by the sound
    // tables when they were given a list of cars.
    std::uint8_t sound_set_shared = 0;
    std::uint8_t car_list_given = 0;
    std::uint32_t spot_count = 0;
    std::array<sound::SharedSpot, sound::shared_spot_limit> spots{};
    RaceCues cues;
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

// Sends the sync record and waits for the audio thread; sends one command.
struct AudioCalls {
    std::function<void()> sync_and_wait;
    std::function<void(std::uint32_t tag, std::uint32_t flag)> command;
    std::function<std::uint32_t()> now_ms;
    std::function<void(std::uint32_t)> set_sounds_released;
};

// The shared count of sounding cars goes into `player_sound_slots`; the turn's angle, worked out
// when the tables are first prepared, into the shell's angle word.
Status sound_tables(RaceSounds& sounds, const SoundSetUp& set_up, float& shell_angle, const AudioCalls& audio);
Status start_sounds(RaceSounds& sounds, std::uint32_t car_count, bool no_screen, const AudioCalls& audio);
Status stop_sounds(RaceSounds& sounds, const AudioCalls& audio);
// A replay play run's sound state: the clock restarted, the sounding cars cut to at most eight
// (the count keeps the cut value) and each of them started again, the sounds released and the car
// sounds running.
void restart_play_sounds(RaceSounds& sounds, const AudioCalls& audio);

// 0.0 plus 64 additions of 0.09817477 in single precision.
float turn_angle();

}  // namespace zelk::race
