// The sound requests the physics step places for the current car: the scrape of a wall, edge or
// ground contact, the sound of a course object the car touches (with the touched face listed
// among the lit faces and made to react), and the hit or cue request itself with its place seen
// from the listener. Nothing is sent here: the car sounds of the next sound step play the
// requests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/lit_face_list.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::sound {

inline constexpr std::string_view car_past_seven = "a car number past 7";
inline constexpr std::string_view object_past_room = "an object past 0x100";
inline constexpr std::string_view kind_past_records = "a kind past the 0x4B0 records";
inline constexpr std::string_view slot_not_worked_out = "a sound object's slot not worked out";

inline constexpr std::uint32_t scrape_sample = 225;
inline constexpr std::uint32_t object_room = 256, kind_room = 1200;

// A request of the sound object as the physics side names it: the places of its sample, volume
// and position fields in the car record.
struct RequestPlaces {
    std::uint32_t sample = 0, volume = 0, position = 0;
    friend bool operator==(const RequestPlaces&, const RequestPlaces&) = default;
};
inline constexpr RequestPlaces hit_places{568, 572, 576}, cue_places{588, 592, 596};

// Where the listener hears from: the camera point, the view's rotation rows and its scale.
struct ListenerView {
    std::array<float, 3> camera{};
    x87::Matrix4 rotation{};
    float scale = 1.0f;
};

// The cars' sound objects (car 0..7's, as its holder lends it) and their contact sound switches
// (1: the car makes contact sounds).
struct ContactSounds {
    std::function<RaceSoundObject&(std::uint32_t car)> object;
    std::array<std::uint32_t, 8> switches{};
    ListenerView view{};
};

// Sets the named request (flag, sample, volume) and its place: the point less the camera, turned
// by the view's rows and scaled; the object takes a new revs sample.
Status car_sounds(RaceSoundObject& object, const RequestPlaces& places, std::uint32_t sample, std::int32_t volume,
                  const std::array<float, 3>& point, const ListenerView& view);

// The loudness of a contact's scrape, round(50 x strength) - 1 held to 64 (64 for a value past
// the 32-bit range); 0 or less: no scrape.
std::int32_t scrape_volume(float strength);
// The loudness of a touched object, round(50 x car speed) - 10 held to 0..64; 0: no sound.
std::int32_t object_volume(float car_speed);

// The scrape sound of the current car's contact at the car's place.
Status place_sound_e1(ContactSounds& sounds, std::uint32_t car, float strength, const std::array<float, 3>& place);

// What the course side gives the touched object's sound: the face's touched byte (its read
// fails outside the faces), the face's reaction to the touch, the lit mark of a sound spot face,
// the shared random step, the touched object's kind and a kind's sound byte (none when its
// record cannot be read).
struct CourseTouch {
    std::function<Result<std::uint8_t>(std::uint32_t face)> touched;
    std::function<Status(std::uint32_t face, std::uint32_t level, bool clear)> touch_face;
    std::function<Status(std::uint32_t face)> light_spot;
    std::function<std::uint32_t()> random_step;
    std::function<Result<std::uint32_t>(std::uint32_t object)> object_kind;
    std::function<std::optional<std::uint8_t>(std::uint32_t kind)> kind_sound_byte;
    float threshold_speed = 0.0f;
};

// One contact of the car with a course face.
struct FaceTouch {
    std::uint32_t face = 0;
    std::uint32_t face_kind = 0;
    std::uint32_t strength = 0;
    std::uint32_t object = 0;
    float car_speed = 0.0f;
    std::array<float, 3> point{};
};

// The sample of a sound class (the low four bits of a kind's sound byte).
std::uint32_t class_sample(std::uint8_t sound_byte);

Status place_sound_object(ContactSounds& sounds, const CourseTouch& course, sections::LitFaceList& lit,
                          std::uint32_t car, const FaceTouch& touch);

}  // namespace zelk::sound
