#include "race/best_line/best_line.hpp"

#include "owners/owners.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::best_line {

std::uint32_t line_tag(std::uint32_t direction) {
    return direction == 0 ? forward_tag : direction == 1 ? reverse_tag : 0;
}

Result<BestLine> compute(Session&) {
    return BestLine{};
}

Status apply(Session&, SceneOwner&, const BestLine&) {
    return ok();
}

Status build(Session& session, SceneOwner& scene) {
    BestLine line = ZELK_TRY(compute(session));
    ZELK_TRY(apply(session, scene, line));
    *session.kept_best_line.lock() = std::move(line);
    return ok();
}

}  // namespace zelk::race::best_line
