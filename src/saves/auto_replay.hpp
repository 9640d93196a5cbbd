// The automatic replay of a finished race: the twenty replay files listed, the next one chosen,
// named with the packed local time, written by the replay writer, and the replay rows refreshed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "owners/owners.hpp"
#include "saves/saved_games.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

// Writes the replay as automatic replay `number` (its game path given) under a name; false when
// it wrote nothing.
using WriteReplay =
    std::function<Result<bool>(std::uint32_t number, std::string_view game_path, const NameRecord& name)>;

// A writer that wrote nothing is logged ("saves: the auto replay {n} was not written") and the
// rows are refreshed all the same. Gives the file number chosen.
Result<std::uint32_t> save_auto_replay(Owners& owners, const WriteReplay& write);

}  // namespace zelk::saves
