// STAND-IN: see sound_object.hpp.
#include "physics/course/sound_object.hpp"

#include <algorithm>

#include "physics/course/face_contact.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::physics {

namespace {
namespace cr = sections::crash_record;
constexpr std::uint32_t loudest = 64;
constexpr std::uint32_t touch_byte = 17;
}  // namespace

Status place_sound_object(Session& session) {
    std::uint32_t face = 0, face_class = 0;
    std::int32_t speed = 0;
    {
        auto crash = session.crash_record.read();
        face = crash->u32(cr::face);
        face_class = crash->u32(cr::face_class);
        speed = crash->i32(cr::hit_speed_units);
    }
    // A face joins the lit faces while its touch byte is still 0.
    const std::uint8_t touch = ZELK_TRY(course::face_byte(session.course.faces, face, touch_byte));
    if (touch == 0) ZELK_TRY(sections::append_lit_face(*session.lit_faces.write(), face));
    switch (face_class) {
        case 2:
        case 3:
        case 8:
            return touch_face(session, face, 1, true);
        case 4:
            return touch_face(session, face, std::min(static_cast<std::uint32_t>(speed >> 14), loudest), false);
        default:
            return ok();
    }
}

}  // namespace zelk::physics
