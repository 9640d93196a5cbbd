// The blend of a car's previous and current draw values: start plus difference times factor,
// in plain single precision (not the emulated x87 rounding), falling back on the end value when
// either end is not finite.
#pragma once

namespace zelk {

// a + (b - a) * t, each step one rounded single-precision operation; b's bits unchanged when a
// or b is an infinity or a NaN. t is used as given, never clamped or tested.
float blend_finite(float a, float b, float t);

}  // namespace zelk
