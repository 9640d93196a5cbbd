// The car pass's closing steps, which the later particle passes of the frame rely on: the view's
// heading angle and its motion since the last frame, the particle quads' draw states, the quad
// block's rhw, colours and texture corners, the plain slot's fan count and inverse scale, and two
// timing figures kept while the developer window is shown.
#pragma once

#include "effects/particles/car_pass.hpp"

namespace zelk::effects {

void close_car_pass(marks::MarksBlock& block, CarPassFrame& frame);

}  // namespace zelk::effects
