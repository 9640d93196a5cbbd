/*
 * Gathers what the crash record says of the last touch, adds the sound point of the current car,
 * and hands both to object_sound with a set of callbacks. Through these the sound code reads face
 * bytes, lights faces, draws random numbers and looks up object kinds without knowing the session.
 */
#include "physics/course/sound_object.hpp"

#include "physics/contact_layout.hpp"
#include "physics/course/face_contact.hpp"
#include "physics/sound_feed.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/crash_record.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::physics {

namespace {
namespace cr = sections::crash_record;
constexpr std::uint32_t touched_byte = 17;
constexpr std::uint32_t sound_class_byte = 36;  // of a material record: the low four bits
constexpr std::uint32_t spot_light = 15;
}  // namespace

Status place_sound_object(StepContext& c) {
    Session& session = c.session;
    sound::FaceTouch touch;
    {
        // The fields are copied out so that read access to the crash record has ended before
        // object_sound runs its callbacks.
        auto crash = session.crash_record.read();
        touch.face = crash->u32(cr::face);
        touch.face_kind = crash->u32(cr::face_class);
        touch.strength = crash->u32(cr::hit_speed_units);
        touch.object = crash->u32(cr::kind);
        touch.car_speed = crash->f32(cr::hit_speed);
    }
    touch.point = sound_point(ImageCRef<blocks::car_size>(session.current_car.read()->data()));
    const FaceTables* tables = c.caller.face_tables;
    sound::CourseTouch course;
    course.touched = [&](std::uint32_t face) { return course::face_byte(session.course.faces, face, touched_byte); };
    course.touch_face = [&](std::uint32_t face, std::uint32_t level, bool clear) {
        return touch_face(session, face, level, clear);
    };
    course.light_spot = [&](std::uint32_t face) { return touch_face(session, face, spot_light, false); };
    course.random_step = [&] { return math::next_random(session.race.random_state[1]); };
    course.object_kind = [tables](std::uint32_t object) -> Result<std::uint32_t> {
        // Without face tables each object counts as kind 0. With them the object number indexes
        // kinds directly, so it must lie within that table.
        return tables ? tables->kinds[object] : 0u;
    };
    course.kind_sound_byte = [&](std::uint32_t kind) -> std::optional<std::uint8_t> {
        std::array<std::uint8_t, 1> byte{};
        if (!session::read_grid_bytes(session::MaterialPlace::live(session.texture_infos), kind, sound_class_byte, byte))
            return std::nullopt;
        return byte[0];
    };
    course.threshold_speed = touch_threshold_speed;
    // Write access to the lit faces is held for the whole call, so the callbacks above must not
    // open lit_faces on their own.
    return object_sound(c, course, *session.lit_faces.write(), touch);
}

}  // namespace zelk::physics
