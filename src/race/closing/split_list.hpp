// The split list and the stage bar, built after the best line: the line positions whose face is a
// checkpoint or start mark (read by the physics step's split crossing and by the race overlay),
// and the overlay's stage bar cut into one part between each two splits, sized by the distance
// along the line, with the overlay's and the cars' split state cleared.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

inline constexpr std::string_view checkpoint_end_low = "a checkpoint end below 2: the original counts round";
inline constexpr std::string_view too_many_checkpoints = "more checkpoints found than the list holds";
inline constexpr std::string_view checkpoint_past_table = "a checkpoint past the checkpoint table";
inline constexpr std::string_view too_many_parts = "more than 0x40 parts: the original writes past its lists";
inline constexpr std::string_view split_past_distances = "a split's checkpoint past the distances";

// The split list from the ordered line: positions 1 .. numsortedm1 - 1 with a marked face. Without
// an ordered line the last index is 0; without a split it is -1.
Status init_checkpoints(Session& session);

// The stage bar from the split list (one part of 1.0 without two splits), the bar's frames set,
// and the split words of the overlay and of the eight car blocks cleared.
Status init_overlay(Session& session, SceneOwner& scene);

}  // namespace zelk::race
