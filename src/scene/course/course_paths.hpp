// The course path texts: the first 422 bytes of the Session's file name fields, NUL-ended texts
// at fixed places whose digits the level load writes (the track's two digits, the course data
// number's "00").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::course_paths {

inline constexpr std::size_t size = 422;
inline constexpr std::size_t packed_course = 0;  // "files\levels\level01\cdat00c.sq"
inline constexpr std::size_t level_path = 128;   // "srclvls\level01\cdat00c"
inline constexpr std::size_t level_path_room = 24;
inline constexpr std::size_t local_data = 228;  // "files\levels\levelxx\localdat"
inline constexpr std::size_t local_data_room = 30;
inline constexpr std::size_t source_local_data = 397;  // "srclvls\levelxx\localdat"
inline constexpr std::size_t source_local_data_room = 25;
inline constexpr std::size_t track_digits[] = {18, 141, 165, 246, 385, 410};
inline constexpr std::size_t data_digits[] = {25, 148};

inline constexpr std::string_view no_end = "a text with no end in its allocation";

std::span<std::uint8_t, size> texts(Session& session);

// The text at the place up to its first NUL within the room; a room without NUL is taken whole.
std::string text_in_room(Session& session, std::size_t at, std::size_t room);
// The same, but a room without NUL fails with "a text with no end in its allocation".
Result<std::string> ended_text(Session& session, std::size_t at, std::size_t room);

// The level path (place 128, at most 24 characters).
std::string level_path_text(Session& session);
// Sets the course data digits of "cdat00c" (places 25 and 148) to "00".
void reset_data_digits(Session& session);

}  // namespace zelk::race::course_paths
