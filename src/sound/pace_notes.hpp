// The co-driver's pace notes: every note the current car reaches along the stage is queued as a
// cue of speech samples on its player's cue queue and shown as a sign on the panel; signs leave
// after three seconds. A cue code becomes its sample list, moved to the car voice's speech.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk::sound {

inline constexpr std::string_view too_many_groups = "more than 0x400 pace note groups";
inline constexpr std::string_view text_place_past = "a pace note text place past the text buffer's 0x4000";
inline constexpr std::string_view current_car_past = "a current car past 7";
inline constexpr std::string_view object_past = "a car past 7";
inline constexpr std::string_view event_count_past = "a car event count above 7";
inline constexpr std::string_view cue_past = "a sound cue past 0x70";

inline constexpr std::uint32_t last_cue_code = 112, last_spoken_code = 83;

// The samples of a cue code, at most six (player 1's speech).
std::span<const std::int32_t> cue_samples(std::uint32_t code);
// The sign id a code shows, or -1 for none.
std::int32_t sign_of(std::uint32_t code);

// Appends (mode 0) or plays at once (any other mode) the cue of a code on the object's queue; a
// full queue of sixteen takes nothing.
Status queue_sound_cue(std::uint32_t mode, std::uint32_t code, RaceSoundObject& object, audio::AudioShared& shared);

// The stage's pace notes as the level load left them.
struct PaceNotes {
    std::uint32_t positions = 0;  // pace positions along the stage
    std::uint32_t groups = 0;
    std::span<const std::uint32_t> numbers;  // each group's pace position
    std::span<const std::uint32_t> places;   // each group's text place
    std::span<const std::uint8_t> text;      // 0x4000 bytes of codes, each group's ending at a 0
};

struct PaceCall {
    PaceNotes notes;
    float pace_unit = 1;
    std::uint32_t current_car = 0;
    std::array<std::uint32_t, 2> player_slot{};  // the car's player slot pair
    bool notes_off = false;                      // the race's or the blocks store's
    std::uint32_t now = 0;                       // g_soundStamp
};

// The pace-note calls of one fixed step for the current car record.
Status cue_car_sound_last(const PaceCall& call, Image<blocks::car_size>& car, race::RaceSounds& sounds,
                          audio::AudioShared& shared);

}  // namespace zelk::sound
