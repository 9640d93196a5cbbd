// What the marks' splines take of the scene drawing at a level load: its angle search and its
// reading of a whole game file.
#pragma once

#include "effects/splines.hpp"

namespace zelk::race {

effects::SplineServices marks_spline_services();

}  // namespace zelk::race
