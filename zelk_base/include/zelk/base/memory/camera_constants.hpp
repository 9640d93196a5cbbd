// The camera constants of a race: the projection's edge e, its two divisors q and s, and t, the
// angle divisor (an angle in the game's units is divided by q twice, then by t, into radians).
// No load fills them: they keep these values, 65,536 angle units to a turn.
#pragma once

namespace zelk::race {

struct CameraConstants {
    float e = 0.0f;
    float q = 1.0f;
    float s = 1.0f;
    float t = static_cast<float>(65536.0 / 6.283185307179586);
};

}  // namespace zelk::race
