/*
 * Both functions ignore their arguments, touch no state and report success at once.
 */
#include "race/level/level_stand_ins.hpp"

namespace zelk::effects {

Status init_marks(Session&, std::int32_t, SceneOwner&, const std::array<std::uint32_t, 4>&) { return ok(); }
Status init_mark_lists(Session&) { return ok(); }

}  // namespace zelk::effects
