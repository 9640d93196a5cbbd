/*
 * Reads the face counts from the course header and resets the lit faces and the session's list
 * with them.
 */
#include "race/launch/race_init_steps.hpp"

#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::session {

Status copy_course_faces(Session& session) {
    const course::CourseCounts counts = session.course_header.read()->counts;
    return course::reset_lit_faces(session.course, counts, session.lit_faces);
}

}  // namespace zelk::session
