// Level-load step "render3d initmud": the mud file of the current car's mark kind read into the
// mud map, the course cell's mud words cleared, and the mud colour table sampled from the 32 x 8
// block at (137, 104) of texture slot 193's pool texture.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race {

// The place of mud colour sample i (0..255): bits 7..5 pick four columns, bits 1..0 the column
// among them, bits 4..2 the row.
struct MudSample {
    std::uint32_t x, y;
};
constexpr MudSample mud_sample(std::uint32_t i) {
    return {137 + ((((i >> 5) * 4) & 31) | (i & 3)), 104 | ((i >> 2) & 7)};
}

// The car whose mud is used is the current car in a networked race, else car 0. A missing mud file
// gives an all-zero map. The pool texture is given its lock back however the step ends.
Status init_mud(Session& session, SceneOwner& scene, gfx::GfxOwner& store, bool networked);

// Tidy step "tidymud": the mud table's bytes counted out of the session's memory in use and the
// table made absent, so the race's mud reads "no mud" until the next load. A map already emptied (an earlier
// tidy) is left as it is and nothing is counted out twice.
Status tidy_mud(Session& session);

}  // namespace zelk::race
