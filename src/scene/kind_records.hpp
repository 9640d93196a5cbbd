// The kind records of the objects (a 128-byte record for each object number 0..1199, read from
// the four info files into the texture-information block after its first 16,384 bytes) and the
// objects' points and faces memories, sized for the front end or the level and cleared before a
// load of objects.
#pragma once

#include <cstddef>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene {

inline constexpr std::size_t kind_records_at = 16384;
inline constexpr std::size_t kind_records_size = 153600;  // 1,200 records of 128 bytes
inline constexpr std::string_view kind_records_wrong_size = "kind records of the wrong size";

// The memories' sizes: in the front end (race flag clear) and in a level.
inline constexpr std::size_t front_end_points = 0x180000, front_end_faces = 0x400000;
inline constexpr std::size_t level_points = 0xC0000, level_faces = 0x240000;

Status read_kind_records(Session& session, const SceneOwner& scene);

}  // namespace zelk::scene
