// The key recorded times' codes are sealed with until the player sets its low word; the replay
// owner keeps the key in use. It seals against casual edits of the stored times only.
#pragma once

#include <cstdint>

namespace zelk::race {

inline constexpr std::uint64_t default_time_code_key = 0x5A17E3C4'90B2D6F1ull;

}  // namespace zelk::race
