// The lit faces: the course faces that cars have touched and that move a step in every drive step
// until their animation ends, up to 256 in the order they were touched, with their count. The
// sound placing step appends a face; the lit faces' step alone removes them; a level load empties
// the list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::sections {

inline constexpr std::uint32_t lit_face_room = 256;
inline constexpr std::string_view lit_count_past_room = "g_litFaceCount past 0x100 (the list's room)";

struct LitFaceList {
    std::array<std::uint32_t, lit_face_room> faces{};
    std::uint32_t count = 0;
};

// Appends the face; a full list takes no more faces and the append still succeeds. A count past
// the room is refused and nothing changes.
Status append_lit_face(LitFaceList& list, std::uint32_t face);

}  // namespace zelk::sections
