// The co-driver's pace notes of a stage: the note bytes of the line faces read along the best
// line in driving order, cut into notes, the gaps between notes measured, every computed corner
// rated by its length and turn, and the call text that the race reads for its calls written in
// groups. The build works on a copy of the Session's pace-note record and writes it back only
// when it succeeds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::pace_notes {

inline constexpr std::string_view place_past = "a pace note place past g_checkpointFaces' room";
inline constexpr std::string_view slot_past = "a pace note slot past 7";
inline constexpr std::string_view face_outside = "a pace note face outside the course memory";
inline constexpr std::string_view table_outside = "a pace notes table place outside the tables";
inline constexpr std::string_view search_past = "the pace notes' search past the checkpoints' count";

// A face's note slots 0..7, in reading order.
inline constexpr std::array<std::size_t, 8> slot_bytes{40, 41, 42, 43, 25, 26, 27, 32};
inline constexpr std::uint32_t last_position = 5143;
inline constexpr std::uint32_t place_end = (last_position + 1) * 8;  // 41,152

// Note byte values with a meaning of their own.
inline constexpr std::uint8_t group_end = 98;
inline constexpr std::uint8_t corner = 99;
inline constexpr std::uint8_t note_end = 100;
inline constexpr std::uint8_t joined = 0x29;  // ")" between the notes of one group

// A computed corner's code from its length t and turn v (distance and heading differences):
// severity 1..5 by |v| × 60 / max(t, 0x3C0000), plus 8 for a long corner, plus 16 for a turn of
// 0 or more.
std::uint8_t corner_code(std::int32_t length, std::int32_t turn);

// Reads the note bytes from the first checkpoint face on and writes the note tables, the gaps,
// the groups and the call text, and the note slot after the last byte read into the physics
// record. Fewer than two ordered faces change nothing; any failure writes nothing back.
Status build(Session& session);

}  // namespace zelk::race::pace_notes
