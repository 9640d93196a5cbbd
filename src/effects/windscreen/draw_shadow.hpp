// The shadow pass of one drawn car: the windscreen plane pass (the plane quad when the plane faces
// the camera and the view shows the windscreen, the windscreen flakes with the windscreen game,
// the drops with their batch and sweep, and the plane decal), then the shadow quad. The first
// refusal ends the pass; what was drawn stays drawn.
#pragma once

#include <array>
#include <cstdint>

#include "effects/windscreen/shadow_view.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

Status draw_shadow(Session& session, const ShadowView& view);
Status draw_plane(Session& session, const ShadowView& view);

// a - b of two i32 vectors, each difference rounded to f32.
marks::Point3f int_vector_difference(const std::array<std::int32_t, 3>& a, const std::array<std::int32_t, 3>& b);
// The plane's scaled axes: s U and s V, those times the second factors, and EU = (U eu) times the
// first factors of U, EV = (V ev) times those of V.
void scale_axes(marks::PlaneFrame& plane);
// ((s eu) U + (t ev) V) + P, per component.
marks::Point3f plane_point(const marks::PlaneFrame& plane, double s, double t);
// The plane laid from the settings' three points: origin P, U = A - P over the first divisor,
// V = B - P over the second, the normal N = V x U and V = U x N, all normalised, then its scaled
// axes. Gives the origin's direction, P normalised.
marks::Point3f lay_plane(marks::PlaneFrame& plane, const std::array<std::array<std::int32_t, 3>, 3>& points,
                      const std::array<float, 2>& divisors);

}  // namespace zelk::effects
