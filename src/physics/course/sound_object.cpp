// STAND-IN: see sound_object.hpp.
#include "physics/course/sound_object.hpp"

#include <algorithm>

#include "physics/course/face_contact.hpp"

namespace zelk::physics {

namespace {
namespace cr = sections::crash_record;
constexpr std::uint32_t loudest = 64;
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
