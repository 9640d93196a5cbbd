// The plain records the car sounds of a race work on: each car's sound object (what the physics
// step hands the sound and the engine state the sound step keeps), its cue queue and timed
// slots, the placed sound every car sound goes out through, the stage sounds and the spot
// voices that follow the course's sound spots. The sound step reads and writes them on the game
// thread only.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::sound {

inline constexpr std::int32_t own_value = -111;       // the sample record's own volume or rate
inline constexpr std::int32_t own_loaded_rate = -112;  // the loaded sample's own rate
inline constexpr std::uint32_t no_sound_bit = 0x8000;  // in a sound word: no sound
inline constexpr std::uint32_t last_sample = 1274;

// One call of the co-driver: up to six samples played one after another.
struct SoundCue {
    std::array<std::int32_t, 6> samples{};
    std::uint32_t code = 0;
    std::uint32_t count = 0;  // at most 6
};

// A car's queue of co-driver calls, played one sound at a time.
struct CueQueue {
    std::uint32_t playing = 0;
    std::uint32_t position = 0;      // the sound of the first cue being played
    std::uint32_t speech_voice = 0;  // which of the two speech lists the car's co-driver uses
    std::int32_t next_time = 0;      // game-clock milliseconds
    std::uint32_t count = 0;         // cues waiting, at most 16
    std::array<SoundCue, 16> cues{};
};

// A one-shot sound that plays to its end and does not restart while it plays.
struct TimedSlot {
    std::uint32_t sound = 0;
    std::int32_t end_time = 0;  // race-clock milliseconds
    std::int32_t volume = own_value;
    std::int32_t rate = own_value;
    std::uint8_t trigger = 0;  // bit 0: play is requested
    std::uint8_t playing = 0;  // bit 0: the sound plays
    std::uint16_t spare = 0;
    friend bool operator==(const TimedSlot&, const TimedSlot&) = default;
};
inline constexpr std::array<std::uint32_t, 10> slot_samples = {214, 213, 211, 212, 210, 235, 233, 232, 227, 228};
inline constexpr std::size_t pop_slot = 5, crackle_slot = 6, blow_off_slot = 7, second_point_slot = 8,
                             lamp_slot = 9;

inline std::array<TimedSlot, 10> initial_slots() {
    std::array<TimedSlot, 10> slots{};
    for (std::size_t k = 0; k < slots.size(); ++k) slots[k].sound = slot_samples[k];
    return slots;
}

// A sound requested once: the hit of a contact, or a cue placed by the physics step.
struct RequestedSound {
    std::int32_t requested = 0;  // 1: play it
    std::uint32_t sample = 0;
    std::int32_t volume = own_value;
    std::array<float, 3> position{};
};

struct WheelSound {
    float rumble_weight = 0.0f;
    float surface_level_0 = 0.0f;
    float surface_level_1 = 0.0f;
    std::uint32_t surface_number = 0;  // 0..15
};

struct SurfaceSlot {
    std::int32_t playing = 0;
    std::int32_t sample = 0;
};

// The engine state the sound step keeps between steps, written back field by field so that a
// field nobody changed is never stored.
#define ZELK_ENGINE_STATE_FIELDS(X)           \
    X(std::uint8_t, engine_mode, 0)           \
    X(std::uint8_t, previous_engine_mode, 0)  \
    X(std::int32_t, throttle, 0)              \
    X(std::int32_t, throttle_gap, 0)          \
    X(std::uint8_t, throttle_direction, 0)    \
    X(std::uint8_t, previous_throttle_direction, 0) \
    X(std::int32_t, rising_steps, 0)          \
    X(std::int32_t, falling_steps, 0)         \
    X(std::int32_t, last_gear, 0)             \
    X(std::int32_t, gear_settle, 0)           \
    X(std::uint8_t, neutral, 0)               \
    X(std::int32_t, blow_off_armed, 0)        \
    X(float, blow_off_pitch, 1.0f)            \
    X(std::int32_t, crackle_count, 0)         \
    X(std::uint8_t, lift_off_seen, 0)         \
    X(std::int32_t, revs, 0)                  \
    X(std::int32_t, revs_time0, 0)            \
    X(std::int32_t, revs_time1, 0)            \
    X(std::int32_t, revs0, 0)                 \
    X(std::int32_t, revs1, 0)                 \
    X(std::uint8_t, new_revs_sample, 0)

struct EngineState {
#define ZELK_ENGINE_STATE_MEMBER(type, name, initial) type name = initial;
    ZELK_ENGINE_STATE_FIELDS(ZELK_ENGINE_STATE_MEMBER)
#undef ZELK_ENGINE_STATE_MEMBER
    std::array<TimedSlot, 10> slots = initial_slots();
};

// What the players' force-feedback passes keep of a car: the strongest impact noted since the last
// pass (its direction and strength), the offset every effect word carries, and the values one
// pass hands the next.
struct CarEffectFields {
    std::array<float, 3> hit{};
    float hit_strength = 0.0f;
    std::int32_t effect_offset = 0;
    std::uint8_t landing_latch = 0;
    std::int32_t scaled_p = 0, scaled_spread = 0, scaled_q = 0;
    std::int32_t kick = 0;
    std::uint32_t kick_count = 0;  // 0..3: passes since the last jolt
    std::int32_t previous_q = 0;
};

// A car's sound object: sound object n belongs to car block n.
struct RaceSoundObject : EngineState {
    CueQueue cue_queue;
    // 0 or more: a player's voice; -2 and -1: the shared voices of the two near slots; any other
    // negative value: the car is not heard.
    std::int32_t car_voice = 0;
    std::uint32_t car_kind = 0;
    std::array<float, 3> position{};      // relative to the listener
    std::array<float, 3> layer_offset{};  // half the distance between the two engine layers
    std::uint8_t active = 0;
    float speed = 0.0f;
    std::int32_t throttle_target = 0;  // 0..256
    std::int32_t gear = 0;
    float revs_factor = 0.0f, throttle_factor = 0.0f, speed_factor = 0.0f;
    float distance = 0.0f, approach_speed = 0.0f, doppler = 1.0f, attenuation = 1.0f;
    std::uint8_t engine_full_volume = 0;
    std::uint8_t effects_flag = 0;  // wheels 0 and 1 both off the ground, as the effects last saw
    std::array<WheelSound, 4> wheels{};
    std::array<SurfaceSlot, 2> surface_slots{};
    std::int32_t surface_rumble = 0;
    std::uint32_t car_surface = 0;
    std::array<float, 3> second_point{};
    RequestedSound hit, cue;
    CarEffectFields effects;
    // Kept by the race's set-up and stop of the sounds.
    std::uint8_t state = 0;
    std::uint32_t state_word = 0;
    std::uint64_t playing = 0;
};

// One sound placed in the listener's space, filled by its caller and completed when it is played.
struct PlacedSound {
    std::uint32_t sound = 0;  // bits 0..14 the sample, bit 15 no sound, bit 31 update only
    float rate = 0.0f;        // wanted: -111 the sample's own rate, -112 keep the voice's
    float volume = 0.0f;      // wanted volume factor
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float angle = 0.0f;             // out: atan2(z, x)
    std::int32_t pan = 0;           // out: the pan before the rear mark
    std::int32_t rate_sent = 0;     // out
    std::int32_t volume_sent = 0;   // out: 0..64
    float rate_factor = 1.0f;       // the Doppler factor
    float volume_factor = 1.0f;     // the distance attenuation
};

// One engine layer of a sound set record: ten words.
namespace layer_words {
inline constexpr std::size_t base = 0, rate_low = 4, rate_high = 5, rate_span = 6, volume_low = 7, volume_high = 8,
                             volume_span = 9;
}
// Words of a car's sound set record after its three layers.
namespace set_words {
inline constexpr std::size_t engine_flags = 30, revs_low = 31, revs_high = 32, revs_scale = 33;
inline constexpr std::uint32_t crackles = 0x1000, blow_off = 0x2000, pop_sound = 0xFFF;
}
using EngineLayer = std::array<std::uint32_t, 10>;

// The sounds of the stage that belong to no car.
struct StageSounds {
    std::array<std::uint8_t, 3> stage_flags{};   // samples 427, 428, 429
    std::array<std::uint8_t, 2> random_flags{};  // samples 430, 431
    std::array<float, 3> delayed_position{0.0f, 2.0f, 1.0f};
    std::int32_t delay = 0;
    std::int32_t due_time = 0;
    std::uint8_t start = 0;
    std::uint8_t waiting = 0;
    TimedSlot delayed{452};
    std::int32_t duel_level_a = 0;  // sample 453
    std::int32_t duel_level_b = 0;  // sample 454
};

// A course sound spot near the listener, handed over by the race frame.
struct SharedSpot {
    std::int32_t id = 0;
    std::array<float, 2> xy{};
    std::int32_t z = 0;
    std::int32_t kind = 0;
};
inline constexpr std::size_t shared_spot_limit = 36;

inline constexpr std::int32_t free_spot_id = 0x1888FFFF;

// A voice that follows one sound spot from frame to frame.
struct SpotVoice {
    std::int32_t has_sound = 0;
    std::int32_t sample = 0;
    std::int32_t id = free_spot_id;
    std::array<float, 3> position{};
    std::uint32_t kind = 0;
    std::uint32_t kind_bit = 0;
    std::int32_t plays = 0;
    std::int32_t pause = 0;
    std::int32_t end_time = 0;
    float rate = 0.0f;
    float volume = 0.0f;
    float distance = 0.0f;
    float approach_speed = 0.0f;
    float doppler = 1.0f;
    float attenuation = 1.0f;
    std::uint8_t present = 0;
    std::uint8_t is_new = 0;
    std::uint8_t due = 0;
    std::uint8_t playing = 0;
};
inline constexpr std::size_t spot_voice_count = 72;

// A near slot: one of the two shared engine voices and the object it sounds for.
struct NearSlot {
    bool set = false;
    std::uint32_t object = 0;
};

// The race clock of the sound step.
struct RaceClock {
    std::uint32_t time = 0;  // game-clock milliseconds of the last step
    float steps_per_second = 50.0f;
    std::uint32_t step_length = 20;  // milliseconds, at most 1000
    std::uint32_t step_count = 0;
};

}  // namespace zelk::sound
