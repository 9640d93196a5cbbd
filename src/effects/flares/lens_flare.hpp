// The lens flare of the view being drawn: 17 textured quads, the flare parts, laid along the line
// from the light's place on the screen through the view's centre and on to its mirror point, each
// part's picture a cell of the marks' corner table. The strength and the light's place come from
// the marks settings; the parts' places, cells and sizes and the fade are fixed tables.
#pragma once

#include <string_view>

#include "effects/flares/pass_view.hpp"

namespace zelk::effects {

inline constexpr std::string_view flare_corner_past = "a flare corner past g_marksCorners";

Status draw_lens_flare(Session& session, const EffectsPassView& pass);

}  // namespace zelk::effects
