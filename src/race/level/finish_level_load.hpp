// The closing step of a level load: which object slot holds the finish object (number 122, else
// 121), kept as its slot + 1 (0: neither is loaded), and the "LOADLEVEL_INIT : finis" trace.
#pragma once

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

void finish_level_load(Session& session, const SceneOwner& scene);

}  // namespace zelk::race
