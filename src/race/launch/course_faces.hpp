// The race start's "initobjectsoncourse": the course's lit faces put back to their unlit state.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

// Over the loaded course's face count: every face marked lit (byte 0 0xFF) has bytes 17..19 and
// 48..59 cleared, and the session's lit-face list is emptied, so a race starts with no face lit
// by the race before. A face count of 0 or past 0xFFFFF, or faces past the table, are refused.
Status copy_course_faces(Session& session);

}  // namespace zelk::session
