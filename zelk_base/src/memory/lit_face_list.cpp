/*
 * Appends faces until the list is full; further faces are dropped with ok, and only a count
 * already past the room is an error.
 */
#include "zelk/base/memory/lit_face_list.hpp"

#include <string>

namespace zelk::sections {

Status append_lit_face(LitFaceList& list, std::uint32_t face) {
    if (list.count > lit_face_room) return Error::bad_input(std::string(lit_count_past_room));
    if (list.count == lit_face_room) return ok();
    list.faces[list.count++] = face;
    return ok();
}

}  // namespace zelk::sections
