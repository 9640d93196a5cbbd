/*
 * Turns one contact of a car into a request on that car's sound object and, for course faces, into
 * a reaction of the face and an entry in the lit list. place_sound_e1 and place_sound_object each
 * work out a volume and end in car_sounds, which fills the request and turns the contact point
 * into the listener's space. An object has one hit request, so a later contact overwrites an
 * earlier one. A contact that makes no sound leaves the standing request as it was.
 */
#include "sound/sound_objects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "zelk/base/math/value.hpp"

namespace zelk::sound {
namespace {

using x87::Value;

constexpr std::uint32_t loudest = 64;
constexpr std::uint32_t spot_kind = 255;
constexpr std::uint32_t spot_chances = 3;  // a spot face lights when the random low byte is below this

constexpr std::array<std::uint32_t, 16> class_samples = {215, 215, 216, 217, 218, 219, 220, 221,
                                                         222, 223, 224, 225, 215, 215, 215, 215};

// round(50 x v) - less, or none when 50 x v is not a number or leaves the 32-bit range.
std::optional<std::int32_t> scaled_less(float v, std::int32_t less) {
    const double scaled = (Value(50.0) * Value(v)).f64();
    // Both tests are negated because comparisons with a NaN are false, so a NaN also gives none.
    // The half at each end follows the rounding: 2147483647.4 still fits, 2147483647.5 does not.
    if (!(scaled >= std::numeric_limits<std::int32_t>::min() - 0.5) ||
        !(scaled < std::numeric_limits<std::int32_t>::max() + 0.5))
        return std::nullopt;
    return Value(scaled).i32() - less;
}

// Guards the indexing of the eight switches and the call for the car's object, so it has to come
// before either.
Status car_in_range(std::uint32_t car) {
    if (car >= 8) return Error::bad_input(std::string(car_past_seven));
    return ok();
}

}  // namespace

Status car_sounds(RaceSoundObject& object, const RequestPlaces& places, std::uint32_t sample, std::int32_t volume,
                  const std::array<float, 3>& point, const ListenerView& view) {
    // All three field places must match; a mixed set is refused before anything in the object
    // changes.
    RequestedSound* request = places == hit_places ? &object.hit : places == cue_places ? &object.cue : nullptr;
    if (!request) return Error::bad_input(std::string(slot_not_worked_out));
    request->requested = 1;
    request->sample = sample;
    request->volume = volume;
    const Value dx = Value(point[0]) - Value(view.camera[0]);
    const Value dy = Value(point[1]) - Value(view.camera[1]);
    const Value dz = Value(point[2]) - Value(view.camera[2]);
    for (int row = 0; row < 3; ++row) {
        const x87::Matrix4& m = view.rotation;
        // One row of the rotation times the offset from the camera. The y and z terms are added
        // before x; floating-point sums can depend on the grouping, so keep it.
        const Value turned = dx * Value(m.at(row, 0)) + (dy * Value(m.at(row, 1)) + dz * Value(m.at(row, 2)));
        request->position[static_cast<std::size_t>(row)] = (turned * Value(view.scale)).f32();
    }
    // Set for a cue request as well as for a hit.
    object.new_revs_sample = 1;
    return ok();
}

// A strength of 0.5 gives 25 - 1 = 24, and 2.0 gives 99, held to 64. The fallback replaces the
// whole result, so a NaN gives 64 and not 63.
std::int32_t scrape_volume(float strength) {
    const std::int32_t v = scaled_less(strength, 1).value_or(static_cast<std::int32_t>(loudest));
    return v <= 0 ? 0 : std::min(v, static_cast<std::int32_t>(loudest));
}

// A speed of 0.2 gives 10 - 10 = 0 and is silent, 1.0 gives 40, and from about 1.48 the result
// stays at 64.
std::int32_t object_volume(float car_speed) {
    const std::int32_t v = scaled_less(car_speed, 10).value_or(static_cast<std::int32_t>(loudest));
    return std::clamp(v, 0, static_cast<std::int32_t>(loudest));
}

std::uint32_t class_sample(std::uint8_t sound_byte) {
    // The mask keeps the index within the sixteen entries: 0x1A becomes 10, which is sample 224.
    return class_samples[sound_byte & 0x0F];
}

Status place_sound_e1(ContactSounds& sounds, std::uint32_t car, float strength, const std::array<float, 3>& place) {
    ZELK_TRY(car_in_range(car));
    if (sounds.switches[car] != 1) return ok();
    const std::int32_t volume = scrape_volume(strength);
    if (volume <= 0) return ok();
    return car_sounds(sounds.object(car), hit_places, scrape_sample, volume, place, sounds.view);
}

Status place_sound_object(ContactSounds& sounds, const CourseTouch& course, sections::LitFaceList& lit,
                          std::uint32_t car, const FaceTouch& touch) {
    // A face whose touched byte is already set neither reacts nor sounds again.
    if (ZELK_TRY(course.touched(touch.face)) != 0) return ok();
    if (lit.count > sections::lit_face_room) return Error::bad_input(std::string(sections::lit_count_past_room));
    // Leaves before touch_face or light_spot, so no face reacts without room to be listed.
    if (lit.count == sections::lit_face_room) return ok();
    const auto count_face = [&] { return sections::append_lit_face(lit, touch.face); };

    switch (touch.face_kind) {
        case 2:
        case 3:
        case 8:
            ZELK_TRY(course.touch_face(touch.face, 1, true));
            break;
        case 1:
        case 9:
            // Not a number fails the comparison too: nothing more.
            if (!(touch.car_speed >= course.threshold_speed)) return ok();
            ZELK_TRY(course.touch_face(touch.face, 1, true));
            break;
        case 4:
            // The shift maps strengths below 0x100000 to levels 0..63, for example 0x80000 to 32;
            // from 0x100000 the level is 64.
            ZELK_TRY(course.touch_face(touch.face, touch.strength < 0x100000 ? touch.strength >> 14 : loudest, false));
            break;
        case spot_kind:
            // Only low bytes 0, 1 and 2 pass, 3 of 256. The shared random step advances for spot
            // faces alone, so moving this call changes what its other users draw.
            if ((course.random_step() & 0xFF) >= spot_chances) return ok();
            ZELK_TRY(course.light_spot(touch.face));
            // A lit spot is listed and done; it places no sound request.
            return count_face();
        default:
            break;
    }

    ZELK_TRY(car_in_range(car));
    // The switch silences the car only: the face has already reacted and is still listed.
    if (sounds.switches[car] != 1) return count_face();
    if (touch.object >= object_room) return Error::bad_input(std::string(object_past_room));
    const std::uint32_t kind = ZELK_TRY(course.object_kind(touch.object));
    if (kind >= kind_room) return Error::bad_input(std::string(kind_past_records));
    // A kind whose record cannot be read counts as sound byte 0, which is sample 215.
    const std::uint32_t sample = class_sample(course.kind_sound_byte(kind).value_or(0));
    // A silent touch places no sound; the touched face is still listed.
    if (const std::int32_t volume = object_volume(touch.car_speed); volume > 0)
        ZELK_TRY(car_sounds(sounds.object(car), hit_places, sample, volume, touch.point, sounds.view));
    return count_face();
}

}  // namespace zelk::sound
