// What the physics step hands the sound: the race's sound words that the step keeps from one
// fixed step to the next (the sound scratch of each car, the engine bursts, the placed car sound's
// arming and thresholds, the listener, the scale factors, the pace-note words and the two
// weighted drive-speed sums) and the race's sound objects it writes into. The step's sound parts
// and its hit and scrape sounds go through here; a step without a feed sounds nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "physics/work.hpp"
#include "sound/car_sound_state.hpp"
#include "sound/place_car_sound.hpp"
#include "sound/sound_objects.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk {
struct Session;
}

namespace zelk::physics {

struct StepContext;

// One of the race's weighted sums: its two weights and four accumulators.
struct WeightedSum {
    float weight_a = 1.0f, weight_b = 1.0f;
    float sums[4] = {};
};

inline x87::Matrix4 identity_matrix() {
    x87::Matrix4 m;
    for (int k = 0; k < 4; ++k) m.at(k, k) = 1.0f;
    return m;
}

struct SoundFeed {
    race::RaceSounds& sounds;
    audio::AudioShared& shared;

    // The physics record's sound words of each car (the engine sound revs carry over).
    std::array<sound::SoundScratch, 8> scratch{};
    // The engine burst each car's step gives, and the loudest kept for its sound object.
    std::array<sound::EngineBurst, 8> bursts{}, kept{};
    // Each car's sound mode: 0 triggers timed slot 2, 1 timed slot 3, 2 neither.
    std::array<std::uint8_t, 8> sound_modes = {2, 2, 2, 2, 2, 2, 2, 2};
    // The driven wheels' turn counters of each car.
    std::array<std::array<std::int32_t, 2>, 8> wheel_turns{};

    // The race's switches and scale factors of the hand-over.
    bool speed_scale_switch = false, engine_off = false, not_full_volume = false;
    std::uint32_t state_word = 0;
    std::uint8_t car_flag = 0;
    float speed_scale = 1, wheel_scale = 1, surface_scale = 1, road_divisor = 1, position_scale = 1;
    std::array<float, 3> turn_scales{1, 1, 1};  // k1, k2, k3 of the driven wheel turns
    std::array<float, 3> engine_offset{};

    // The listener: in view mode 1 the first view's car (a handle, 0 none), else the first
    // player's car place when the race gives one, else the default place; and its matrix.
    std::uint32_t view_mode = 0;
    std::uint32_t view_car = 0;
    std::optional<std::array<std::int32_t, 3>> first_player_place{};
    std::array<std::int32_t, 3> default_listener{};
    x87::Matrix4 listener_matrix = identity_matrix();
    // The contact sounds' listener: camera point, the view's rows and scale.
    sound::ListenerView contact_view{{}, identity_matrix(), 1.0f};

    // The placed car sound's race words, the car's progress figures and its slot fill (none:
    // parts 5 to 8 fall through the falling parts' own fill, by the step's part settings).
    sound::PlacedCarWords placed{};
    float progress = 0, next_threshold = 0;
    std::uint32_t probe_argument = 0;
    sound::FillRaceSlot fill_race_slot{};

    // The pace-note words: the unit of pace distance, the race's switch, and each car's player
    // slot pair. (The stage's pace positions are its ordered line faces.)
    float pace_unit = 1.0f;
    bool pace_notes_off = false;
    std::array<std::array<std::uint32_t, 2>, 8> player_slots{};

    // The two weighted sums the drive speed feeds.
    WeightedSum drive_sum{}, lead_sum{};
};

// The step's sound parts, set into its parts: the hand-over of the car's sound state and its
// driven wheel turns, the pace-note calls with the drive speed feed, the placed car sound and the
// shared engine burst.
struct StepParts;
void add_sound_parts(StepParts& parts);

// The drive speed feed of a car record (kinds 0..22 and 33 only).
void feed_drive_speed(SoundFeed& feed, std::uint32_t car_kind, std::uint8_t mute, float drive_speed_a,
                      float pace_distance);

// Hears the race from a view's car (a handle): the hand-over's listener in view mode 1, the
// default listener place (the placed car sound's) and the contact sounds' camera point at the
// car's place; 0 hears it from the default place as it stands.
void follow_view_car(SoundFeed& feed, Session& session, std::uint32_t handle);

// The place a car's contact sounds are heard from: its position.
std::array<float, 3> sound_point(const ImageCRef<blocks::car_size>& car);

// Whether the current car's hit request is waiting to be played.
bool hit_waiting(StepContext& context);
// A hit of the current car (a bump or a crash) at its place in the current-car record, for the
// sound step to play.
Status hit_sound(StepContext& context, const CarImage& car, std::uint32_t sample, std::int32_t volume);
// The scrape of a contact of the given strength at the car's place, when the current car makes
// contact sounds.
Status scrape_sound(StepContext& context, const CarImage& car, float strength);

// The touched face's listing and reaction and the touched object's sound for the current car,
// over the course's calls; without a feed no car makes contact sounds.
Status object_sound(StepContext& context, const sound::CourseTouch& course, sections::LitFaceList& lit,
                    const sound::FaceTouch& touch);

}  // namespace zelk::physics
